#include "Program.h"

#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "CaughtFailure.h"
#include "DebugLog.h"
#include "ExceptionText.h"
#include "FaultSignals.h"
#include "FloatEnvironment.h"
#include "LocaleSettings.h"
#include "MessageBox.h"
#include "StandardDescriptors.h"
#include "TApplication.h"

bool HaltingProgram = false;
bool HandlingException = false;

namespace {

constexpr const char* kNoDisplay =
    "vartypes: no display to open its window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
    "run it under a virtual display with \"xvfb-run ./vartypes\", or headless with "
    "QT_QPA_PLATFORM=offscreen\n";

std::string executablePath;
int widgetSetArgc = 0;  // QApplication keeps a reference to it for its whole life
QApplication* widgetSet = nullptr;
TModule mainModule{};
bool shutDown = false;

// Qt ends the process with abort() when its platform cannot start (an X server that does not
// answer, say); it says so through the fatal message, which is turned into our clear line.
void WidgetSetStartMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return;
  }
  std::fputs(kNoDisplay, stderr);
  _exit(1);
}

void InitSystem(int argc, char* argv[]) {
  InstallFaultSignals(FaultOccurred);
  OpenClosedStandardDescriptors();
  SysInitFPU();
  const std::vector<std::string> arguments(argv, argv + argc);
  // Read once, as the program starts: the link names a file that an upgrade may later remove
  // (it then reads "... (deleted)") or rename, while the program stays the one that started.
  std::error_code error;
  executablePath = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) executablePath = arguments.empty() ? std::string() : arguments.front();
  const std::string environmentName = TitleFromExecutablePath(executablePath) + "_debuglog";
  OpenDebugLog(DebugLogFileName(arguments, std::getenv(environmentName.c_str())));
}

void InitForms() {
  OutOfMemoryFailure();  // created while memory is still there
  Application = new TApplication(nullptr, {executablePath, HaltProgram});
}

void InitDialogs() { MessageBoxFunction = QtMessageBox; }

void InitWidgetSet(int argc, char* argv[]) {
  widgetSetArgc = argc;
  const QtMessageHandler previous = qInstallMessageHandler(WidgetSetStartMessage);
  widgetSet = new QApplication(widgetSetArgc, argv);
  qInstallMessageHandler(previous);
}

// The lines of the last resort after its first: the failure's class, message and stack trace.
void WriteLastResortLines(const TCaughtFailure& caught) {
  DebugLn("  Sender=" + caught.className);
  if (caught.failure) {
    DebugLn("  Exception=" + caught.failure->Message());
    DumpStackTrace(caught.address, caught.frames);
  }
}

}  // namespace

void InitializeModules(int argc, char* argv[], TModule mainWindowModule) {
  InitSystem(argc, argv);
  InitInternational();
  InitForms();
  InitDialogs();
  InitWidgetSet(argc, argv);
  mainModule = mainWindowModule;
  if (mainModule.initialize) mainModule.initialize();
}

void Shutdown(bool keepWidgetSet) {
  if (shutDown) return;
  shutDown = true;
  // The exit procedure of Application: its windows go, the last created first.
  if (Application) Application->DestroyComponents();
  // The modules in reverse order.
  if (mainModule.finalize) mainModule.finalize();
  delete Application;  // the widget set's module owns the application object
  Application = nullptr;
  if (!keepWidgetSet) {
    delete widgetSet;
    widgetSet = nullptr;
  }
  MessageBoxFunction = nullptr;
  CloseDebugLog();
}

void HaltProgram(int exitCode) {
  HaltingProgram = true;
  // Called from inside Qt's event dispatch (a click's handler, the dialog's modal loop):
  // QApplication cannot be destroyed beneath its own frames, so everything of ours is finalised
  // and the process ends without returning into them.
  Shutdown(/*keepWidgetSet=*/true);
  std::fflush(nullptr);
  _exit(exitCode);
}

void ExceptionOccurred() {
  DebugLn("[FORMS] ExceptionOccurred ");
  if (HaltingProgram || HandlingException) HaltProgram(0);
  HandlingException = true;
  try {
    const TCaughtFailure caught = CatchCurrentFailure();
    WriteLastResortLines(caught);
    if (Application) Application->HandleException(caught.failure);
  } catch (...) {
    // A failure of the report itself (its dialog, say) has no guard either: it comes here again,
    // finds HandlingException set and ends the program with 0.
    ExceptionOccurred();
  }
  HandlingException = false;
}

void FaultOccurred() {
  DebugLn("[FORMS] ExceptionOccurred ");
  if (HaltingProgram || HandlingException) HaltProgram(0);
  HandlingException = true;
  WriteLastResortLines(CatchCurrentFailure());
  HaltProgram(217);
}

int RunProgram(int argc, char* argv[], TModule mainWindowModule, void (*body)()) {
  if (!DisplayAvailable(argc, argv)) {
    std::fputs(kNoDisplay, stderr);
    return 1;
  }
  int exitCode = 0;
  try {
    // A module that fails as it initialises takes the last-resort path like the body does.
    InitializeModules(argc, argv, mainWindowModule);
    body();
  } catch (...) {
    try {
      ExceptionOccurred();
    } catch (...) {
      // The report of the last resort failed as well: the program ends all the same.
    }
    exitCode = 217;
  }
  Shutdown(/*keepWidgetSet=*/false);
  return exitCode;
}

const std::string& ExecutablePath() { return executablePath; }

bool DisplayAvailable(int argc, char* argv[]) {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    if (const char* value = std::getenv(variable); value && *value) return true;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0) return true;
  return false;
}
