#include "TForm.h"

#include <QCloseEvent>
#include <QFile>
#include <QString>
#include <new>

#include "DescriptionReader.h"
#include "FontFit.h"
#include "MessageDelivery.h"
#include "ReadFailures.h"
#include "TCustomApplication.h"

namespace {

// The window widget: a close request goes to the form instead of closing the widget.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(TForm* form) : form_(form) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    TMessage message{TMessageId::CloseRequest};
    DeliverMessage(form_, message);
  }

 private:
  TForm* form_;
};

}  // namespace

TForm::TForm(TComponent* owner) : TControl(owner, new FormWindow(this)) {}

std::string TForm::Caption() const { return Widget()->windowTitle().toStdString(); }

void TForm::SetCaption(std::string_view caption) {
  Widget()->setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TForm::SetBounds(int left, int top, int clientWidth, int clientHeight) {
  Widget()->move(left, top);  // a top-level widget's position is that of its frame
  Widget()->resize(clientWidth, clientHeight);
}

void TForm::Show() { Widget()->show(); }

void TForm::Close() {
  // No close query and no close handler are assigned, so closing is always allowed.
  TCustomApplication* application = TCustomApplication::Instance();
  if (application && application->MainForm() == this)
    application->Terminate();
  else
    Widget()->hide();
}

void TForm::HandleNeeded() { Widget()->winId(); }

void TForm::LoadFromDescription() {
  const QString resource =
      QStringLiteral(":/forms/") + QString::fromUtf8(ClassName().data(), ClassName().size()).toUpper();
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly)) {
    // A description that is there but cannot be opened could not be unpacked: memory ran out.
    if (file.exists()) throw std::bad_alloc();
    throw EResNotFound("Resource \"" + resource.mid(8).toStdString() + "\" not found");
  }
  ReadDescription(*this, file.readAll());
  FitFontToDesign(*this);
}

TNotifyEvent TForm::FindHandler(std::string_view) { return {}; }

bool TForm::SetField(std::string_view, TComponent*) { return false; }

void TForm::Dispatch(TMessage& message) {
  if (message.Msg == TMessageId::CloseRequest) Close();
}
