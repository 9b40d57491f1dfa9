// How the program starts and ends, in child processes: the probe runs the real shell and TForm1
// through one scenario each (probe/Probe.cpp) and prints the dialogs it was asked to show; the
// program itself is started where no window can be opened.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <functional>

#include "ChildProcess.h"
#include "DialogSentences.h"

namespace {

// The probe writes each CR of the dialog's text as "\r".
const QString kSentences = QString::fromStdString("\\r\\r" + kOkSentence + "\\r" + kCancelSentence);

struct ProbeRun {
  int exitCode;
  QStringList output;
  QStringList log;
  QString errors;
};

// options follow the scenario; inChild runs in the child process just before the probe starts.
ProbeRun RunProbe(const QString& scenario, const QString& program = VARTYPES_PROBE, const QStringList& options = {},
                  const std::function<void()>& inChild = {}) {
  QTemporaryDir folder;
  const QString log = folder.filePath("probe.log");
  ChildProcess probe;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  EXPECT_TRUE(
      probe.Start(program, QStringList{scenario} + options + QStringList{"--debug-log=" + log}, environment, inChild));
  EXPECT_TRUE(probe.WaitForFinished(30000)) << scenario.toStdString();
  QFile logFile(log);
  QStringList logLines;
  if (logFile.open(QIODevice::ReadOnly))
    logLines = QString::fromUtf8(logFile.readAll()).split('\n', Qt::SkipEmptyParts);
  return {probe.ExitCode(), QString::fromUtf8(probe.Output()).split('\n', Qt::SkipEmptyParts), logLines,
          QString::fromUtf8(probe.Errors())};
}

struct ExitRow {
  const char* scenario;
  int exitCode;
  QStringList dialogs;
  QString logLine;        // a line the log must hold ("" for none)
  QString absentFromLog;  // text no line of the log may hold
};

TEST(ExitCode, EveryWayTheProgramEnds) {
  const QString abc = "DIALOG 17 vartypes-probe abc." + kSentences;
  const QString broken = "DIALOG 17 vartypes-probe Unknown property \"toolTip\" of Label1." + kSentences;
  const QString secondFailure =
      "TApplication.HandleException: there was another exception during showing the first exception";
  const ExitRow rows[] = {
      {"close", 0, {}, "", "HandleException"},
      {"cancel", 0, {abc}, "TApplication.HandleException abc", ""},
      {"divide-by-zero-cancel",
       0,
       {"DIALOG 17 vartypes-probe Division by zero." + kSentences},
       "TApplication.HandleException Division by zero",
       ""},
      {"ok-then-close", 0, {abc, abc}, "TApplication.HandleException abc", secondFailure},
      {"broken-description", 217, {broken}, "  Sender=EReadError", ""},
      {"broken-description-cancel", 0, {broken}, "[FORMS] ExceptionOccurred ", ""},
      // The failure of the last resort's own dialog reaches the last resort again, which ends with 0.
      {"broken-description-dialog-fails", 0, {broken}, "[FORMS] ExceptionOccurred ", ""},
      {"dialog-fails", 0, {abc}, secondFailure, ""},
      {"failure-during-dialog", 0, {abc}, secondFailure, ""},
      {"abort", 0, {}, "", "HandleException"},
      {"after-terminate", 0, {}, "TApplication.HandleException abc", ""},  // it ran, and was not shown
      {"before-initialize", 217, {}, "  Exception=too early", ""},
      {"unit-initialization-fails", 217, {}, "  Exception=module broke", ""},
  };
  for (const ExitRow& row : rows) {
    SCOPED_TRACE(row.scenario);
    const ProbeRun run = RunProbe(row.scenario);
    EXPECT_EQ(run.exitCode, row.exitCode) << run.errors.toStdString();
    QStringList dialogs = run.output.filter(QRegularExpression("^DIALOG "));
    EXPECT_EQ(dialogs, row.dialogs);
    // The window and its module were shut down on every way out.
    EXPECT_TRUE(run.output.contains(QString("FINALIZED Form1=null dialogs=%1").arg(row.dialogs.size())))
        << run.output.join('\n').toStdString();
    if (!row.logLine.isEmpty()) {
      EXPECT_TRUE(run.log.contains(row.logLine)) << run.log.join('\n').toStdString();
    }
    if (!row.absentFromLog.isEmpty()) {
      EXPECT_TRUE(run.log.filter(row.absentFromLog).isEmpty()) << run.log.join('\n').toStdString();
    }
  }
}

TEST(ExitCode, TheLastResortReportWritesItsLinesInOrder) {
  const ProbeRun run = RunProbe("broken-description");
  const int start = run.log.indexOf("[FORMS] ExceptionOccurred ");
  ASSERT_GE(start, 0) << run.log.join('\n').toStdString();
  ASSERT_GE(run.log.size(), start + 4);
  EXPECT_EQ(run.log[start + 1], "  Sender=EReadError");
  EXPECT_EQ(run.log[start + 2], "  Exception=Unknown property \"toolTip\" of Label1");
  EXPECT_EQ(run.log[start + 3], "  Stack trace:");
}

// The line after "  Stack trace:": where the failure was raised.
QString RaisePointLine(const QStringList& log) {
  const int trace = log.indexOf("  Stack trace:");
  return trace >= 0 && trace + 1 < log.size() ? log[trace + 1] : QString();
}

// A line of the stack trace that names the function the address lies in.
QRegularExpression FrameIn(const QString& function) {
  return QRegularExpression("^  \\$[0-9a-f]{16}  " + QRegularExpression::escape(function) + "\\+0x[0-9a-f]+$");
}

TEST(ExitCode, TheStackTraceBeginsAtTheThrowNotInTheFailuresConstructor) {
  const ProbeRun run = RunProbe("cancel");
  EXPECT_TRUE(RaisePointLine(run.log).contains(FrameIn("FailingClick(TObject*)"))) << run.log.join('\n').toStdString();
}

// A processor fault in a click handler: the failure of its kind, raised at the faulting
// instruction, reported as any other. OK goes on (the same fault shows again, the numeric page
// still divides 6 by 3), Cancel ends with 0.
TEST(ExitCode, AFaultInAClickHandlerIsReportedLikeAnyFailure) {
  struct Row {
    const char* scenario;
    const char* message;
    const char* faultingFunction;
  };
  const Row rows[] = {
    {"fault-null", "Access violation", "DereferenceNull(TObject*)"},
#if defined(__x86_64__)  // on aarch64 an integer division by zero gives 0 and does not fault
    {"fault-divide", "Division by zero", "DivideByZero(TObject*)"},
#endif
    {"fault-instruction", "Access violation", "ExecuteUndefinedInstruction(TObject*)"},
    {"fault-recursion", "Unknown Run-Time error : 202", "Recurse(int)"},
    {"fault-bus", "Access violation", "ReadPastTheEndOfAMappedFile(TObject*)"},
#if defined(__x86_64__)  // the x87 unit's own
    // Each condition of the x87 unit, unmasked by the handler. The unit is reset before the
    // failure is raised: were the inexact condition left unmasked, the numeric page would fault.
    {"fault-x87-zero-divide", "Division by zero", "RaiseX87Condition(TObject*)"},
    {"fault-x87-invalid", "Invalid floating point operation", "RaiseX87Condition(TObject*)"},
    {"fault-x87-overflow", "Floating point overflow", "RaiseX87Condition(TObject*)"},
    {"fault-x87-underflow", "Floating point underflow", "RaiseX87Condition(TObject*)"},
    {"fault-x87-inexact", "Invalid floating point operation", "RaiseX87Condition(TObject*)"},
    {"fault-x87-denormal", "Floating point underflow", "RaiseX87Condition(TObject*)"},
#endif
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.scenario);
    const QString dialog = QString("DIALOG 17 vartypes-probe %1.").arg(row.message) + kSentences;
    const ProbeRun ok = RunProbe(row.scenario);
    EXPECT_EQ(ok.exitCode, 0) << ok.errors.toStdString();
    EXPECT_EQ(ok.output.filter(QRegularExpression("^DIALOG ")), QStringList({dialog, dialog}));
    EXPECT_TRUE(ok.output.contains("QUOTIENT 2 2 2")) << ok.output.join('\n').toStdString();
    EXPECT_TRUE(ok.log.contains(QString("TApplication.HandleException ") + row.message));
    EXPECT_TRUE(RaisePointLine(ok.log).contains(FrameIn(row.faultingFunction))) << ok.log.join('\n').toStdString();

    const ProbeRun cancel = RunProbe(row.scenario + QString("-cancel"));
    EXPECT_EQ(cancel.exitCode, 0) << cancel.errors.toStdString();
    EXPECT_EQ(cancel.output.filter(QRegularExpression("^(DIALOG|FINALIZED|QUOTIENT) ")),
              QStringList({dialog, "FINALIZED Form1=null dialogs=1"}));
  }
}

// A fault whose failure no delivery's catch could take, or only through Qt's frames (inside a Qt
// function, in our code that Qt called back) or through a frame that lets none out. It takes the
// last resort without a dialog and ends with 217.
TEST(ExitCode, AFaultWhoseFailureCannotReachTheDeliveryEndsWith217) {
  const std::pair<const char*, QRegularExpression> rows[] = {
      {"fault-inside-qt", QRegularExpression("^  \\$[0-9a-f]{16}  QObject::")},
      {"fault-in-callback-from-qt", FrameIn("DereferenceNullCalledBackByQt()")},
      // A destructor lets no failure out: the failure of its fault ends in std::terminate.
      {"fault-in-destructor", FrameIn("NullWriter::~NullWriter()")},
      // No delivery at all: our code that Qt's event loop runs for itself.
      {"fault-outside-delivery", FrameIn("DereferenceNullOutsideDelivery()")},
  };
  for (const auto& [scenario, raisePoint] : rows) {
    SCOPED_TRACE(scenario);
    const ProbeRun run = RunProbe(scenario);
    EXPECT_EQ(run.exitCode, 217) << run.errors.toStdString();
    EXPECT_EQ(run.output.filter(QRegularExpression("^(DIALOG|FINALIZED|QUOTIENT) ")),
              QStringList({"FINALIZED Form1=null dialogs=0"}));
    const int start = run.log.indexOf("[FORMS] ExceptionOccurred ");
    ASSERT_GE(start, 0) << run.log.join('\n').toStdString();
    ASSERT_GE(run.log.size(), start + 5);
    EXPECT_EQ(run.log.mid(start + 1, 3),
              QStringList({"  Sender=EAccessViolation", "  Exception=Access violation", "  Stack trace:"}));
    EXPECT_TRUE(run.log[start + 4].contains(raisePoint)) << run.log.join('\n').toStdString();
  }
}

TEST(ExitCode, TheDialogKeepsTheProgramsNameWhenItsFileIsRemovedWhileItRuns) {
  QTemporaryDir folder;
  const QString copy = folder.filePath("vartypes-probe");
  ASSERT_TRUE(QFile::copy(VARTYPES_PROBE, copy));
  const ProbeRun run = RunProbe("executable-removed", copy);
  EXPECT_FALSE(QFile::exists(copy));
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_EQ(run.output.filter(QRegularExpression("^DIALOG ")).join('\n').toStdString(),
            ("DIALOG 17 vartypes-probe abc." + kSentences).toStdString());
}

TEST(ExitCode, ClosedStandardDescriptorsAreOpenedOnDevNull) {
  const ProbeRun run = RunProbe("descriptors", VARTYPES_PROBE, {}, [] {
    for (const int descriptor : {0, 1, 2}) close(descriptor);
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.log.filter(QRegularExpression("^fd ")).join('\n').toStdString(),
            "fd 0 /dev/null\nfd 1 /dev/null\nfd 2 /dev/null");
}

// The probe in a scenario that waits for a signal, started once it says READY.
class WaitingProbe {
 public:
  WaitingProbe(const char* scenario, bool hangupIgnored) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    probe_.Start(VARTYPES_PROBE, {scenario}, environment, [hangupIgnored] {
      const rlimit noCoreDump{0, 0};
      setrlimit(RLIMIT_CORE, &noCoreDump);
      for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) signal(signalNumber, SIG_DFL);
      if (hangupIgnored) signal(SIGHUP, SIG_IGN);
    });
    probe_.WaitForOutput("READY\n", 30000);
  }
  bool Ready() const { return probe_.Output().contains("READY\n"); }
  void Send(int signalNumber) { probe_.Signal(signalNumber); }
  bool Finished(int milliseconds) { return probe_.WaitForFinished(milliseconds); }
  // The signal that ended it, or -1 when it exited.
  int EndingSignal() const { return probe_.EndingSignal(); }
  QString Output() const { return QString::fromUtf8(probe_.Output()); }

 private:
  ChildProcess probe_;
};

TEST(ExitCode, TerminationSignalsShutDownAndThenEndTheProcessBySignal) {
  const struct {
    const char* scenario;
    int signalNumber;
    int dialogs;
  } rows[] = {
      {"wait", SIGTERM, 0},           {"wait", SIGINT, 0},           {"wait", SIGHUP, 0},
      {"wait-in-dialog", SIGTERM, 1}, {"wait-in-dialog", SIGINT, 1}, {"wait-in-dialog", SIGHUP, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.scenario) + " " + strsignal(row.signalNumber));
    WaitingProbe probe(row.scenario, false);
    ASSERT_TRUE(probe.Ready()) << probe.Output().toStdString();
    probe.Send(row.signalNumber);
    ASSERT_TRUE(probe.Finished(30000));
    EXPECT_EQ(probe.EndingSignal(), row.signalNumber);
    EXPECT_TRUE(probe.Output().contains(QString("FINALIZED Form1=null dialogs=%1\n").arg(row.dialogs)))
        << probe.Output().toStdString();
  }
}

// A fault's signal that another process sends is no fault: it ends the process as it would any
// program, with no report and no shutdown.
TEST(ExitCode, AFaultsSignalSentByAnotherProcessTakesItsDefaultAction) {
  for (const int signalNumber : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) {
    SCOPED_TRACE(strsignal(signalNumber));
    WaitingProbe probe("wait", false);
    ASSERT_TRUE(probe.Ready()) << probe.Output().toStdString();
    probe.Send(signalNumber);
    ASSERT_TRUE(probe.Finished(30000));
    EXPECT_EQ(probe.EndingSignal(), signalNumber);
    EXPECT_FALSE(probe.Output().contains("FINALIZED"));
  }
}

TEST(ExitCode, AProgramStuckInAHandlerIsStillEndedByTheSignal) {
  WaitingProbe probe("stuck", false);
  ASSERT_TRUE(probe.Ready()) << probe.Output().toStdString();
  probe.Send(SIGTERM);
  ASSERT_TRUE(probe.Finished(30000));
  EXPECT_EQ(probe.EndingSignal(), SIGTERM);
  EXPECT_FALSE(probe.Output().contains("FINALIZED"));
}

TEST(ExitCode, AHangupIgnoredAtStartStaysIgnored) {
  WaitingProbe probe("wait", true);
  ASSERT_TRUE(probe.Ready()) << probe.Output().toStdString();
  probe.Send(SIGHUP);
  EXPECT_FALSE(probe.Finished(300));
  probe.Send(SIGTERM);
  ASSERT_TRUE(probe.Finished(30000));
  EXPECT_EQ(probe.EndingSignal(), SIGTERM);
}

// Under an address-space limit the program either works or ends in one of the ways it can end,
// and never waits for ever. Which of them a limit gives depends on the machine (its libraries, its
// number of processors, where the loader puts them), so each run is checked for a known ending
// and a bounded time, and the ending is printed.
TEST(ExitCode, UnderAnAddressSpaceLimitItEndsInAKnownWayAndNeverHangs) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any of the limits";
#endif
  for (const int megabytes : {80, 96, 112, 128, 160, 192, 256, 320, 384}) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    QTemporaryDir folder;
    const QString log = folder.filePath("probe.log");
    ChildProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    probe.Start(VARTYPES_PROBE, {"paint", "--debug-log=" + log}, environment, [megabytes] {
      const rlimit limit{rlim_t(megabytes) << 20, rlim_t(megabytes) << 20};
      setrlimit(RLIMIT_AS, &limit);
    });
    if (!probe.WaitForFinished(20000)) {
      ADD_FAILURE() << "still running after 20 seconds";
      continue;
    }
    const QString output = QString::fromUtf8(probe.Output());
    const QString errors = QString::fromUtf8(probe.Errors());
    QFile logFile(log);
    const QString logText = logFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(logFile.readAll()) : QString();
    ASSERT_EQ(probe.EndingSignal(), -1) << "ended by signal " << probe.EndingSignal();
    QString ending;
    switch (probe.ExitCode()) {
      case 0:  // painted and closed, or ended from the dialog that reported the exhaustion
        EXPECT_TRUE(output.contains("FINALIZED Form1=null")) << output.toStdString();
        if (const qsizetype dialog = output.indexOf("DIALOG 17 vartypes-probe "); dialog >= 0) {
          ending = "the dialog says " + output.mid(dialog + 25).section("\\r", 0, 0);
        } else {
          EXPECT_TRUE(output.contains("PAINTED\n")) << output.toStdString();
          ending = "painted and closed";
        }
        break;
      case 217:
        EXPECT_TRUE(logText.contains("[FORMS] ExceptionOccurred \n  Sender=")) << logText.toStdString();
        ending = "217, " + logText.section("  Exception=", 1).section('\n', 0, 0);
        break;
      case 127:  // the loader could not map the libraries: none of the program ran
        EXPECT_TRUE(errors.contains("error while loading shared libraries")) << errors.toStdString();
        ending = "too little to load";
        break;
      case 1:  // the platform plugin could not be loaded
        EXPECT_TRUE(errors.contains("cannot open its window")) << errors.toStdString();
        ending = "no platform";
        break;
      default:
        ADD_FAILURE() << "exit code " << probe.ExitCode() << "\n" << errors.toStdString();
    }
    std::printf("address space %3d MB: %s\n", megabytes, qPrintable(ending));
  }
}

TEST(CommandLine, QtsOwnOptionsAreNotObeyed) {
  const QStringList plain = RunProbe("window").output.filter(QRegularExpression("^WINDOW "));
  ASSERT_EQ(plain.size(), 1);
  EXPECT_TRUE(plain[0].startsWith("WINDOW title=Form1 direction=left-to-right style=")) << plain[0].toStdString();
  EXPECT_TRUE(plain[0].endsWith(" platform=offscreen")) << plain[0].toStdString();
  const QStringList optionLists[] = {
      {"-reverse"},
      {"-qwindowtitle", "Zzz"},
      {"-style", "windows"},
      {"-style=windows"},
      {"-platform", "minimal"},
      {"--platform", "minimal"},
      {"-reverse", "-qwindowtitle", "Zzz", "-style", "windows", "-platform", "minimal"},
  };
  for (const QStringList& options : optionLists) {
    SCOPED_TRACE(options.join(' ').toStdString());
    const ProbeRun run = RunProbe("window", VARTYPES_PROBE, options);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output.filter(QRegularExpression("^WINDOW ")).join('\n').toStdString(), plain[0].toStdString());
  }
}

// The program under another name, started with the environment changed as a row says.
struct StartRow {
  const char* what;
  QStringList set;  // NAME=VALUE
  QString expectedStart;
  QString expectedPart;
};

TEST(StartWithoutAWindow, OneLineUnderTheProgramsNameSaysWhyAndItEndsWithOne) {
  QTemporaryDir folder;
  const QString copy = folder.filePath("my-vartypes");
  ASSERT_TRUE(QFile::copy(VARTYPES_PROGRAM, copy));
  const StartRow rows[] = {
      {"nothing named", {}, "my-vartypes: no display to open its window on", "\"xvfb-run " + copy + "\""},
      {"only the X platform named", {"QT_QPA_PLATFORM=xcb"}, "my-vartypes: no display to open its window on", ""},
      // No X server answers on display 9999: the platform's own reason, which names it.
      {"a display that does not answer", {"DISPLAY=:9999"}, "my-vartypes: cannot open its window: ", ":9999"},
      {"an unknown platform",
       {"DISPLAY=:9999", "QT_QPA_PLATFORM=nosuchplatform"},
       "my-vartypes: cannot open its window: ",
       "\"nosuchplatform\""},
      {"an unknown platform and no display",
       {"QT_QPA_PLATFORM=nosuchplatform"},
       "my-vartypes: cannot open its window: ",
       "\"nosuchplatform\""},
      {"X or Wayland asked for and no display",
       {"QT_QPA_PLATFORM=wayland;xcb"},
       "my-vartypes: no display to open its window on",
       ""},
      {"a Wayland display that does not answer",
       {"WAYLAND_DISPLAY=vartypes-none"},
       "my-vartypes: cannot open its window: ",
       ""},
  };
  for (const StartRow& row : rows) {
    SCOPED_TRACE(row.what);
    ChildProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(variable);
    for (const QString& setting : row.set) environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    program.Start(copy, {}, environment);
    ASSERT_TRUE(program.WaitForFinished(30000));
    EXPECT_EQ(program.ExitCode(), 1);
    const QString errors = QString::fromUtf8(program.Errors());
    EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();
    EXPECT_TRUE(errors.startsWith(row.expectedStart)) << errors.toStdString();
    EXPECT_TRUE(errors.contains(row.expectedPart)) << errors.toStdString();
    if (row.expectedStart.contains("no display")) {
      EXPECT_TRUE(errors.contains("QT_QPA_PLATFORM=offscreen"));
    }
  }
}

}  // namespace
