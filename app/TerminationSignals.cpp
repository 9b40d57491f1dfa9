#include "TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "MessageDelivery.h"
#include "Program.h"
#include "TCustomApplication.h"
#include "TForm.h"

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

int signalPipe[2] = {-1, -1};  // read end, write end; both non-blocking
volatile std::sig_atomic_t receivedSignal = 0;

// Seconds the loop has to pick the signal up and shut down before the signal's default action
// ends the process regardless (a main thread that is stuck can still be ended).
constexpr unsigned kShutdownSeconds = 5;

void CatchTerminationSignal(int signalNumber) {
  const int savedErrno = errno;
  if (receivedSignal == 0) {
    receivedSignal = signalNumber;
    alarm(kShutdownSeconds);
  }
  const unsigned char number = static_cast<unsigned char>(signalNumber);
  // A full pipe already holds a wake-up for the loop, so a failed write loses nothing.
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &number, 1);
  errno = savedErrno;
}

// The shutdown took too long: the received signal ends the process with its default action.
// Only async-signal-safe calls.
void CutShutdownShort(int) {
  signal(receivedSignal, SIG_DFL);
  raise(receivedSignal);
}

// Ends the process by the received signal, with that signal's default action.
void RaiseReceivedSignal() {
  const int signalNumber = receivedSignal;
  if (signalNumber == 0) return;
  std::fflush(nullptr);
  std::signal(signalNumber, SIG_DFL);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signalNumber);
  sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  std::raise(signalNumber);
}

void EndProgram() {
  if (QThread::currentThread()->loopLevel() > 0) {
    // A modal loop (the error dialog's) runs beneath this delivery and cannot be returned into once
    // the window is gone: the program ends from here, as Cancel in the dialog ends it.
    ShutdownToHalt();
    RaiseReceivedSignal();
  }
  TCustomApplication* application = TCustomApplication::Instance();
  if (!application) return;
  if (TForm* window = application->MainForm())
    window->Close();
  else
    application->Terminate();
}

// The component the pipe's input is delivered to.
class TerminationSignalTarget : public TComponent {
 public:
  explicit TerminationSignalTarget(TComponent* owner) : TComponent(owner) {}
  std::string_view ClassName() const override { return "TTerminationSignalTarget"; }
  void Dispatch(TMessage& message) override {
    if (message.Msg == TMessageId::TerminationSignal) EndProgram();
  }
};

void DeliverReceivedSignal() {
  static TerminationSignalTarget target(nullptr);
  unsigned char numbers[16];
  while (read(signalPipe[0], numbers, sizeof numbers) > 0) {
  }
  TMessage message{TMessageId::TerminationSignal};
  DeliverMessage(&target, message);
}

}  // namespace

void InstallTerminationSignals() {
  if (signalPipe[0] >= 0 || pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
  // Owned by the widget set, which goes after the event loop has ended.
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, &DeliverReceivedSignal);
  std::atexit(RaiseReceivedSignal);
  struct sigaction action {};
  action.sa_handler = CatchTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  std::signal(SIGALRM, CutShutdownShort);
  for (const int signalNumber : kTerminationSignals) {
    struct sigaction previous {};
    if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(signalNumber, &action, nullptr);
  }
}
