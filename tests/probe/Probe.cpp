// Runs the real program (shell, TForm1, its description) through one scenario, named by the
// first argument, and prints what the error dialog was asked to show:
//   DIALOG <flags> <caption> <text with CR written as \r>
// and, once the main window's module is finalised, "FINALIZED Form1=<null|set>". The scenario
// "descriptors" writes what descriptors 0 to 2 are to the diagnostic log, "fd 0 /dev/null";
// "window" prints "WINDOW title=... direction=... style=... platform=..." and closes;
// "real-dialog FILE" shows the real error dialog at once, for a failure whose message is the
// file's content. "wait" and "wait-in-dialog" print READY once the event loop, or the real error
// dialog's modal loop, runs, and then run until a signal ends them; "stuck" prints READY and never
// returns to the loop. "paint" paints the window and an error dialog, prints PAINTED and closes;
// a dialog it is asked to show is answered Cancel.
// The dialog answers as the scenario says; the exit code is the program's own.

#include <sys/mman.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMetaObject>
#include <QStyle>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DebugLog.h"
#include "ErrorDialog.h"
#include "MessageBox.h"
#include "Program.h"
#include "TApplication.h"
#include "Unit1.h"

// The click handlers that fail, outside the anonymous namespace so that the stack trace of the
// diagnostic log can name them. The ones that fault do it on purpose: no sanitizer may stop them
// before the processor does.
void FailingClick(TObject*);
#define DELIBERATE_FAULT __attribute__((noinline, no_sanitize("address", "undefined")))
DELIBERATE_FAULT void DereferenceNull(TObject*);
DELIBERATE_FAULT void DivideByZero(TObject*);
DELIBERATE_FAULT void ExecuteUndefinedInstruction(TObject*);
DELIBERATE_FAULT int Recurse(int depth);
DELIBERATE_FAULT void RecurseForever(TObject*);
DELIBERATE_FAULT void DereferenceNullInsideQt(TObject*);
DELIBERATE_FAULT void DereferenceNullInCallbackFromQt(TObject*);
DELIBERATE_FAULT void DereferenceNullCalledBackByQt();
DELIBERATE_FAULT void DereferenceNullInADestructor(TObject*);
DELIBERATE_FAULT void DereferenceNullOutsideDelivery();
DELIBERATE_FAULT void ReadPastTheEndOfAMappedFile(TObject*);
#if defined(__x86_64__)
DELIBERATE_FAULT void RaiseX87Condition(TObject*);
#endif

namespace {

std::string scenario;
std::string realDialogMessage;
int dialogs = 0;

// A TForm1 whose description names a property that a label does not have.
class TBrokenForm1 : public TForm1 {
 public:
  using TForm1::TForm1;
  std::string_view ClassName() const override { return "TBrokenForm1"; }
};

void PrintDialog(const std::string& text, const std::string& caption, int flags) {
  std::string shown;
  for (const char c : text) shown += c == '\r' ? std::string("\\r") : std::string(1, c);
  std::printf("DIALOG %d %s %s\n", flags, caption.c_str(), shown.c_str());
  std::fflush(stdout);
}

void PrintReady() {
  std::puts("READY");
  std::fflush(stdout);
}

int ScriptedMessageBox(const std::string& text, const std::string& caption, int flags) {
  PrintDialog(text, caption, flags);
  ++dialogs;
  if (scenario == "wait-in-dialog") {
    PrintReady();
    return QtMessageBox(text, caption, flags);  // the real dialog with its modal loop, until a signal
  }
  if (scenario.ends_with("dialog-fails")) throw Exception("the dialog broke");
  if (scenario == "failure-during-dialog")
    QMetaObject::invokeMethod(Form1->Button2->Widget(), "click");  // a second failure, inside the dialog
  if (scenario == "cancel" || scenario.ends_with("-cancel") || scenario == "paint") return IDCANCEL;
  return IDOK;
}

void Post(QObject* receiver, const char* method) { QMetaObject::invokeMethod(receiver, method, Qt::QueuedConnection); }

void PostClick() { Post(Form1->Button2->Widget(), "click"); }
void PostClose() { QCoreApplication::postEvent(Form1->Widget(), new QCloseEvent); }

// The faulting click handler a "fault-" scenario names.
TNotifyEvent FaultingHandler() {
  const std::pair<const char*, void (*)(TObject*)> handlers[] = {
    {"fault-null", DereferenceNull},
    {"fault-divide", DivideByZero},
    {"fault-instruction", ExecuteUndefinedInstruction},
    {"fault-recursion", RecurseForever},
    {"fault-inside-qt", DereferenceNullInsideQt},
    {"fault-in-callback-from-qt", DereferenceNullInCallbackFromQt},
    {"fault-in-destructor", DereferenceNullInADestructor},
    {"fault-bus", ReadPastTheEndOfAMappedFile},
#if defined(__x86_64__)
    {"fault-x87-zero-divide", RaiseX87Condition},
    {"fault-x87-invalid", RaiseX87Condition},
    {"fault-x87-overflow", RaiseX87Condition},
    {"fault-x87-underflow", RaiseX87Condition},
    {"fault-x87-inexact", RaiseX87Condition},
    {"fault-x87-denormal", RaiseX87Condition},
#endif
  };
  for (const auto& [name, handler] : handlers)
    if (scenario == name || scenario == std::string(name) + "-cancel") return handler;
  return FailingClick;
}

// After a fault, the window still works: the numeric page divides, the labels show the quotient.
void PrintQuotient() {
  std::printf("QUOTIENT %s %s %s\n", Form1->Label6->Caption().c_str(), Form1->Label7->Caption().c_str(),
              Form1->Label8->Caption().c_str());
  std::fflush(stdout);
}

// What Qt's own command-line options would change, were they obeyed.
void PrintWindow() {
  std::printf("WINDOW title=%s direction=%s style=%s platform=%s\n", qPrintable(Form1->Widget()->windowTitle()),
              QGuiApplication::isRightToLeft() ? "right-to-left" : "left-to-right",
              qPrintable(QApplication::style()->name()), qPrintable(QGuiApplication::platformName()));
  std::fflush(stdout);
}

void Stage() {
  Form1->Button2->OnClick = FaultingHandler();
  if (scenario == "fault-outside-delivery") {
    // Our code, run by Qt's event loop for itself rather than delivered to a component.
    QMetaObject::invokeMethod(qApp, DereferenceNullOutsideDelivery, Qt::QueuedConnection);
    PostClose();
  } else if (scenario.starts_with("fault-")) {
    Form1->Edit1->SetText("6");
    Form1->Edit2->SetText("3");
    PostClick();
    PostClick();  // the same fault again, after OK
    Post(Form1->Button1->Widget(), "click");
    QMetaObject::invokeMethod(qApp, PrintQuotient, Qt::QueuedConnection);
    PostClose();
  } else if (scenario == "window") {
    PrintWindow();
    PostClose();
  } else if (scenario == "close") {
    PostClose();
  } else if (scenario == "ok-then-close") {
    PostClick();
    PostClick();
    PostClose();
  } else if (scenario == "after-terminate") {
    PostClose();
    PostClick();  // waiting behind the close request: runs, fails, is not shown
  } else if (scenario == "divide-by-zero-cancel") {
    Form1->Edit1->SetText("1");
    Form1->Edit2->SetText("0");
    Post(Form1->Button1->Widget(), "click");  // the numeric page's own handler fails
    PostClose();
  } else if (scenario == "executable-removed") {
    std::filesystem::remove(ExecutablePath());  // as a package upgrade replaces a running program
    PostClick();
    PostClose();
  } else if (scenario == "abort") {
    PostClick();
    PostClose();
  } else if (scenario == "paint") {
    // Paints the window and an error dialog through the raster engine, then closes.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
          Form1->Widget()->grab();
          ErrorDialog("abc.", "vartypes-probe", true, true).grab();
          std::puts("PAINTED");
          std::fflush(stdout);
          PostClose();
        },
        Qt::QueuedConnection);
  } else if (scenario == "wait") {
    QMetaObject::invokeMethod(QCoreApplication::instance(), PrintReady, Qt::QueuedConnection);  // in the loop
  } else if (scenario == "stuck") {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
          PrintReady();
          for (;;) sleep(1);  // a handler that never returns to the loop
        },
        Qt::QueuedConnection);
  } else if (scenario == "wait-in-dialog") {
    PostClick();
  } else if (scenario == "descriptors") {
    // Started with 0 to 2 closed: the log file, opened at its first line, must not take one of them.
    for (const char* descriptor : {"0", "1", "2"}) {
      std::error_code error;
      const auto target = std::filesystem::read_symlink(std::string("/proc/self/fd/") + descriptor, error);
      DebugLn(std::string("fd ") + descriptor + " " + (error ? "closed" : target.string()));
    }
    PostClose();
  } else if (scenario == "real-dialog") {
    PostClick();  // the dialog is answered by whoever looks at it
  } else {
    PostClick();  // cancel, dialog-fails, failure-during-dialog
    PostClose();
  }
}

// The main window's module, which may fail as it initialises, after Application exists.
void InitProbedUnit1() {
  if (scenario == "unit-initialization-fails") throw Exception("module broke");
  InitUnit1();
}

void FinalizeProbedUnit1() {
  FinalizeUnit1();
  std::printf("FINALIZED Form1=%s dialogs=%d\n", Form1 ? "set" : "null", dialogs);
  std::fflush(stdout);
}

}  // namespace

void FailingClick(TObject*) {
  if (scenario == "abort") throw EAbort("silent");
  if (scenario == "real-dialog") throw Exception(realDialogMessage);
  throw Exception("abc");
}

int* volatile nullTarget = nullptr;
volatile int dividend = 1;
volatile int zero = 0;
volatile int recursionLimit = 1 << 30;
QObject* volatile nullObject = nullptr;

void DereferenceNull(TObject*) { *nullTarget = 1; }

void DivideByZero(TObject*) {
  const volatile int quotient = dividend / zero;  // both unknown: a real division instruction
  (void)quotient;
}

// An instruction the processor does not define (SIGILL): on x86 the compiler's trap is ud2, on
// aarch64 it is a breakpoint (SIGTRAP), so there the undefined instruction is written out.
void ExecuteUndefinedInstruction(TObject*) {
#if defined(__aarch64__)
  asm volatile("udf #0");
#else
  __builtin_trap();
#endif
}

int Recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth >= recursionLimit) return frame[0];
  return Recurse(depth + 1) + frame[depth % 512];  // used after the call: no tail call
}

void RecurseForever(TObject*) { Recurse(0); }

void DereferenceNullInsideQt(TObject*) { nullObject->dumpObjectInfo(); }

void DereferenceNullCalledBackByQt() { *nullTarget = 2; }

void DereferenceNullOutsideDelivery() { *nullTarget = 4; }

// A destructor may not let a failure out: the fault leaves through a frame that ends the program.
// The call before the fault gives the destructor that frame with every compiler.
void (*volatile beforeTheFault)() = [] {};
struct NullWriter {
  DELIBERATE_FAULT ~NullWriter() {
    beforeTheFault();
    *nullTarget = 3;
  }
};

void DereferenceNullInADestructor(TObject*) { NullWriter writer; }

void DereferenceNullInCallbackFromQt(TObject*) {
  QMetaObject::invokeMethod(qApp, DereferenceNullCalledBackByQt, Qt::DirectConnection);
}

// A page mapped over an empty file: reading it finds no memory behind the address (SIGBUS).
void ReadPastTheEndOfAMappedFile(TObject*) {
  static const volatile char* const page = [] {
    const int file = memfd_create("vartypes-probe", 0);
    return static_cast<const volatile char*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, file, 0));
  }();
  (void)page[0];
}

#if defined(__x86_64__)
// One condition of the x87 unit, unmasked in the unit itself (as the program's own code never does
// it), and an operation that raises it: the unit faults at the next instruction that waits for it,
// the store of the result.
struct X87Condition {
  const char* scenario;
  std::uint16_t mask;
  long double left, right;
  bool multiply;  // else divide
};
volatile long double x87Result;

void RaiseX87Condition(TObject*) {
  constexpr long double kDenormal = 0x1p-16390L;
  const X87Condition conditions[] = {
      {"fault-x87-invalid", 0x01, 0.0L, 0.0L, false},
      {"fault-x87-denormal", 0x02, kDenormal, 1.0L, true},
      {"fault-x87-zero-divide", 0x04, 1.0L, 0.0L, false},
      {"fault-x87-overflow", 0x08, 0x1p16000L, 0x1p16000L, true},
      {"fault-x87-underflow", 0x10, 0x1p-16000L, 0x1p-16000L, true},
      {"fault-x87-inexact", 0x20, 1.0L, 3.0L, false},
  };
  for (const X87Condition& condition : conditions) {
    if (!scenario.starts_with(condition.scenario)) continue;
    const volatile long double left = condition.left, right = condition.right;
    const std::uint16_t controlWord = 0x037F & ~condition.mask;
    asm volatile("fldcw %0" : : "m"(controlWord) : "memory");
    x87Result = condition.multiply ? left * right : left / right;
  }
}
#endif

int main(int argc, char* argv[]) {
  scenario = argc > 1 ? argv[1] : "";
  if (scenario == "real-dialog" && argc > 2) {
    std::ifstream file(argv[2], std::ios::binary);
    realDialogMessage.assign(std::istreambuf_iterator<char>(file), {});
  }
  return RunProgram(argc, argv, {InitProbedUnit1, FinalizeProbedUnit1}, [] {
    if (scenario != "real-dialog") MessageBoxFunction = ScriptedMessageBox;
    if (scenario == "before-initialize") throw Exception("too early");
    Application->Initialize();
    if (scenario.starts_with("broken-description"))
      Application->CreateForm<TBrokenForm1>(Form1);
    else
      Application->CreateForm<TForm1>(Form1);
    Stage();
    Application->Run();
  });
}
