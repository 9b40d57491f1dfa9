#pragma once
// Start-up and shutdown in one visible order. RunProgram initialises the modules, runs the
// program's body (Initialize, CreateForm, Run), shuts down and gives the exit code:
//   0    the window was closed, the user ended the program from the error dialog, or a failure
//        came while another one was being reported
//   217  a failure that nothing caught, a failing module initialisation included (after its
//        dialog, when one could be shown)
//   1    no window can be opened: one line on standard error, after the executable's name, says
//        why ("no display" and how to run it when neither DISPLAY nor WAYLAND_DISPLAY is set,
//        otherwise the platform's own reason)
//
// The program takes no command-line options: Qt's own are not obeyed; "--debug-log=FILE" names
// the diagnostic log (DebugLog.h).
//
// Start-up, in this order: the core (floating-point unit, arguments, diagnostic log), the
// utilities (locale settings), the forms module (Application), the dialogs module
// (MessageBoxFunction), the widget set (QApplication), last the main window's module.
// Shutdown: the windows Application owns are destroyed, then the modules finalise in reverse.

#include <string>

// The main window's module, which initialises last and finalises first.
struct TModule {
  void (*initialize)();
  void (*finalize)();
};

int RunProgram(int argc, char* argv[], TModule mainWindowModule, void (*body)());

// The two halves of RunProgram's frame, for programs that drive the application themselves.
void InitializeModules(int argc, char* argv[], TModule mainWindowModule);
// keepWidgetSet: leave QApplication alive, for an end from inside its own event dispatch.
void Shutdown(bool keepWidgetSet);

// The first half of an end from inside Qt's event dispatch: sets HaltingProgram and shuts down,
// leaving QApplication alive beneath the frames that called it. The caller then ends the process
// without returning into them.
void ShutdownToHalt();

// Ends the program at once from inside failure handling: ShutdownToHalt, then the process ends
// with exitCode without returning to whatever was running. Application is given it when it is
// made, as the way its dialog's Cancel and a second failure end the program.
[[noreturn]] void HaltProgram(int exitCode);

// The last-resort report of a failure raised where no guard is active; call inside a catch.
// Writes the diagnostic lines, shows the dialog if it may, and returns; the caller then ends
// the program with 217. Ends the program with 0 at once if it is already ending, and when its
// own report fails.
void ExceptionOccurred();

// The last resort for a failure that cannot be caught where it is: a processor fault that cannot
// become a failure where it happened (the fault signals call it inside a catch of the fault's
// failure), or a failure that left a function that may not let one out, a destructor say (it is
// std::terminate's handler). Writes the lines of ExceptionOccurred ("  Sender=nil" when there is
// no failure at all), finalises what it can and ends the process with 217 (with 0 at once if the
// program is already ending), without a dialog: the widget set itself may be left unusable.
[[noreturn]] void UnrecoverableFailureOccurred();

// Set by ShutdownToHalt, once the program ends itself from inside the event dispatch; never cleared.
extern bool HaltingProgram;
// True while ExceptionOccurred runs (not to be confused with Application->AppHandlingException(),
// which is true while a failure is reported).
extern bool HandlingException;

// The running executable's full path, as it was when the program started.
const std::string& ExecutablePath();
