#include "TApplication.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QIcon>
#include <QWidget>
#include <cstdlib>

#include "CaughtFailure.h"
#include "DebugLog.h"
#include "ExceptionText.h"
#include "MessageBox.h"

TApplication* Application = nullptr;

namespace {

// Windows that stay on top of others lose that state while a failure is reported, so that the
// dialog is not hidden behind them.
class StayOnTopSuspension {
 public:
  StayOnTopSuspension() {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        window->show();  // changing the flags hides a window
        suspended_.emplace_back(window);
      }
  }
  ~StayOnTopSuspension() {
    for (const QPointer<QWidget>& window : suspended_)
      if (window) {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        window->show();
      }
  }

 private:
  std::vector<QPointer<QWidget>> suspended_;
};

}  // namespace

TApplication::TApplication(TComponent* owner, TApplicationHost host)
    : TCustomApplication(owner), host_(std::move(host)) {}

void TApplication::Initialize() {
  terminated_ = false;
  QCoreApplication::setApplicationName(QString::fromStdString(GetTitle()));
  // Lets a desktop match the window to its menu entry (the Wayland app id).
  QGuiApplication::setDesktopFileName(QStringLiteral(VARTYPES_APP_ID));
  initialized_ = true;
  QIcon icon;
  for (const int size : {VARTYPES_WINDOW_ICON_SIZES})
    icon.addFile(QStringLiteral(":/icons/vartypes-%1.png").arg(size), QSize(size, size));
  QApplication::setWindowIcon(icon);
}

void TApplication::BuildForm(TForm& form, const std::function<void()>& forgetReference) {
  if (!creatingForm_) creatingForm_ = &form;
  try {
    form.LoadFromDescription();
  } catch (...) {
    forgetReference();
    creatingForm_ = nullptr;
    throw;
  }
  if (!MainForm() && creatingForm_ == &form) {
    SetMainForm(&form);
    form.HandleNeeded();
  }
  creatingForm_ = nullptr;
}

void TApplication::Run() {
  if (MainForm() && ShowMainForm) MainForm()->Show();
  while (!terminated_) {
    if (!CaptureExceptions) {
      HandleMessage();
      continue;
    }
    try {
      HandleMessage();
    } catch (...) {
      HandleException(this);
    }
  }
}

void TApplication::Terminate() {
  terminated_ = true;
  // Wakes a wait for input, so the loop sees Terminated even when nothing else arrives.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

void TApplication::HandleMessage() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (!terminated_) Idle();
}

void TApplication::Idle() {
  // Components queued for release go first; no idle hooks are installed, so the wait follows.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TApplication::HandleException(const void* sender) {
  if (appHandlingException_) {
    const TCaughtFailure second = CatchCurrentFailure();
    DebugLn("TApplication.HandleException: there was another exception during showing the first exception");
    DumpStackTrace(second.address, second.frames);
    HaltProgram(0);
  }
  appHandlingException_ = true;
  if (StopOnException) terminated_ = true;
  const TCaughtFailure caught = CatchCurrentFailure();
  const bool silent = caught.Silent();
  if (!silent) {
    DebugLn(caught.failure ? "TApplication.HandleException " + caught.failure->Message()
                           : std::string("TApplication.HandleException Strange Exception "));
    DumpStackTrace(caught.address, caught.frames);
  }
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();  // ends a drag or a held button
  if (!silent) {
    const StayOnTopSuspension onTop;
    if (!caught.failure) {
      // Foreign failure: the fallback report shows nothing in a windowed program.
    } else if (OnException || !exceptionHandlers_.empty()) {
      ReportToHandlers(sender, *caught.failure);
    } else {
      ShowException(*caught.failure);
    }
  }
  appHandlingException_ = false;
}

void TApplication::ReportToHandlers(const void* sender, const Exception& failure) {
  if (OnException) OnException(sender, failure);
  for (auto handler = exceptionHandlers_.rbegin(); handler != exceptionHandlers_.rend(); ++handler)
    (*handler)(sender, failure);
}

void TApplication::ShowException(const Exception& failure) {
  if (terminated_ || !initialized_) return;  // the fallback report: dropped in a windowed program
  ++idleLockCount_;
  int answer = IDCANCEL;
  try {
    answer = MessageBoxFunction(ExceptionDialogText(failure.Message()), GetTitle(), MB_OKCANCEL | MB_ICONERROR);
  } catch (...) {
    --idleLockCount_;
    throw;
  }
  --idleLockCount_;
  // Nothing is reported after Cancel: the program ends here, and a failure while it ends finds
  // AppHandlingException still set, which ends it as well.
  if (answer != IDOK) HaltProgram(0);
}

std::string TApplication::GetTitle() const {
  return Title.empty() ? TitleFromExecutablePath(host_.executablePath) : Title;
}

void TApplication::HaltProgram(int exitCode) const {
  host_.haltProgram(exitCode);
  std::abort();  // a halt that returned would resume the handler that failed
}
