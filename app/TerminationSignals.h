#pragma once
// SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C in the terminal that started the program, the end of
// the login session) end the program as closing its window does, and then by that same signal,
// so that a parent still sees why it ended:
//   kill -TERM PID                 the event loop stops, Form1 is destroyed, the modules
//                                  finalise; then SIGTERM's default action ends the process
//   the same while the error dialog is open
//                                  the program ends from the dialog's modal loop, as Cancel ends
//                                  it (the window destroyed, the modules finalised), then by SIGTERM
// The handler only notes the signal and writes its number into a pipe; the event loop reads it
// like any other input and hands it over through the message delivery. A second signal of the same kind takes its default action at once, and a shutdown that
// has not ended 5 seconds after the signal is cut short by it, so that a program that hangs can
// still be ended. A signal that was ignored when the program started (nohup's
// SIGHUP, SIGINT for a background job) stays ignored.

// Call once the widget set exists. A signal that arrives after the loop has ended still ends the
// process by that signal, once shutdown is done.
void InstallTerminationSignals();
