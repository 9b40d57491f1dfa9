#include "Program.h"

#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "CaughtFailure.h"
#include "DebugLog.h"
#include "ExceptionText.h"
#include "FaultSignals.h"
#include "FloatEnvironment.h"
#include "LocaleSettings.h"
#include "MemoryExhaustion.h"
#include "MessageBox.h"
#include "StandardDescriptors.h"
#include "TApplication.h"
#include "TerminationSignals.h"

bool HaltingProgram = false;
bool HandlingException = false;

namespace {

std::string executablePath;
std::string command;  // argument 0: how the program was started
// The arguments the widget set is given, which it keeps for its whole life.
std::string widgetSetName;
char* widgetSetArgv[] = {nullptr, nullptr};
int widgetSetArgc = 1;
QApplication* widgetSet = nullptr;
std::vector<std::string> widgetSetMessages;  // what Qt said while it started
TModule mainModule{};
bool shutDown = false;

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The running executable's full path. The link names the file even when argument 0 does not; it
// is read once, as the program starts, as it names a file that an upgrade may later remove (it
// then reads "... (deleted)") or rename, while the program stays the one that started. readlink
// itself, not std::filesystem: the path library's code would be paged in at every start for this.
std::string ReadExecutablePath(int argc, char* argv[]) {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return argc > 0 && argv[0] ? argv[0] : "";
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      return path;
    }
    path.resize(path.size() * 2);  // possibly cut off: read again with more room
  }
}

std::string FileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The line for a start without any display named: what is missing, and two ways to run it.
std::string NoDisplayLine(const std::string& path, const std::string& startedAs) {
  return FileName(path) +
         ": no display to open its window on (neither DISPLAY nor WAYLAND_DISPLAY is set); run it under a "
         "virtual display with \"xvfb-run " +
         (startedAs.empty() ? path : startedAs) + "\", or headless with QT_QPA_PLATFORM=offscreen\n";
}

// The line for a platform that did not start although a display is named: Qt's own reasons (a
// display that does not answer, a platform name it does not know), and for an unknown name the
// platforms there are.
std::string PlatformFailureLine(std::vector<std::string> reasons, const QString& fatalMessage) {
  const bool saidWhy = !reasons.empty();
  for (const QString& fatalLine : fatalMessage.split(u'\n', Qt::SkipEmptyParts))
    if (!saidWhy || fatalLine.startsWith(QStringLiteral("Available platform plugins")))
      reasons.push_back(fatalLine.toStdString());
  std::string line = FileName(executablePath) + ": cannot open its window: ";
  for (std::string& reason : reasons) {
    if (reason.ends_with('.')) reason.pop_back();  // the pieces are joined into one sentence
    line += (&reason == &reasons.front() ? "" : "; ") + reason;
  }
  return line + "\n";
}

// Whether the platforms asked for (QT_QPA_PLATFORM, a ";" list of names with ":" options; X when
// unset) all need a display server, so that without DISPLAY and WAYLAND_DISPLAY none can start.
bool OnlyDisplayPlatformsAsked() {
  const char* asked = std::getenv("QT_QPA_PLATFORM");
  for (const QString& entry : QString::fromLocal8Bit(asked ? asked : "").split(u';', Qt::SkipEmptyParts)) {
    const QString name = entry.section(u':', 0, 0).trimmed();
    if (name != QStringLiteral("xcb") && !name.startsWith(QStringLiteral("wayland"))) return false;
  }
  return true;
}

// Qt ends the process with abort() when its platform cannot start; it says why in warnings and
// then in the fatal message, which are turned into our one clear line and exit code 1. When it
// starts, what it said is written as it would have been.
void WidgetSetStartMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  EndIfThreadStartFailed(message);
  if (type != QtFatalMsg) {
    widgetSetMessages.push_back(message.toStdString());
    return;
  }
  const bool noDisplay = !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && OnlyDisplayPlatformsAsked();
  const std::string line =
      noDisplay ? NoDisplayLine(executablePath, command) : PlatformFailureLine(widgetSetMessages, message);
  std::fputs(line.c_str(), stderr);
  _exit(1);
}

void InitSystem(int argc, char* argv[]) {
  InstallFaultSignals(UnrecoverableFailureOccurred);
  std::set_terminate(UnrecoverableFailureOccurred);
  OpenClosedStandardDescriptors();
  SysInitFPU();
  const std::vector<std::string> arguments(argv, argv + argc);
  executablePath = ReadExecutablePath(argc, argv);
  command = arguments.empty() ? std::string() : arguments.front();
  const std::string environmentName = TitleFromExecutablePath(executablePath) + "_debuglog";
  OpenDebugLog(DebugLogFileName(arguments, std::getenv(environmentName.c_str())));
}

void InitForms() {
  OutOfMemoryFailure();  // created while memory is still there
  Application = new TApplication(nullptr, {executablePath, HaltProgram});
}

void InitDialogs() { MessageBoxFunction = QtMessageBox; }

// The program takes no command-line options, so Qt's own (-reverse, -style, -platform,
// -qwindowtitle, ...) are not obeyed: the widget set is given the program's name alone. The
// environment variables Qt reads, such as QT_QPA_PLATFORM, still count. Qt names a window whose
// title is empty after the program, so an empty name (an executable named ".hidden") keeps the
// error dialog's empty title empty.
void InitWidgetSet() {
  widgetSetName = TitleFromExecutablePath(executablePath);
  widgetSetArgv[0] = widgetSetName.data();
  widgetSetArgc = 1;
  PrepareForMemoryExhaustion();
  const QtMessageHandler previous = qInstallMessageHandler(WidgetSetStartMessage);
  widgetSet = new QApplication(widgetSetArgc, widgetSetArgv);
  qInstallMessageHandler(previous);
  for (const std::string& message : widgetSetMessages) std::fprintf(stderr, "%s\n", message.c_str());
  widgetSetMessages.clear();
  InstallTerminationSignals();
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
  InitWidgetSet();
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

void ShutdownToHalt() {
  HaltingProgram = true;
  // Called from inside Qt's event dispatch (a click's handler, the dialog's modal loop):
  // QApplication cannot be destroyed beneath its own frames, so everything of ours is finalised
  // and the process ends without returning into them.
  Shutdown(/*keepWidgetSet=*/true);
}

void HaltProgram(int exitCode) {
  ShutdownToHalt();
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

void UnrecoverableFailureOccurred() {
  DebugLn("[FORMS] ExceptionOccurred ");
  if (HaltingProgram || HandlingException) HaltProgram(0);
  HandlingException = true;
  WriteLastResortLines(CatchCurrentFailure());
  HaltProgram(217);
}

int RunProgram(int argc, char* argv[], TModule mainWindowModule, void (*body)()) {
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("QT_QPA_PLATFORM")) {
    std::fputs(NoDisplayLine(ReadExecutablePath(argc, argv), argc > 0 && argv[0] ? argv[0] : "").c_str(), stderr);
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
