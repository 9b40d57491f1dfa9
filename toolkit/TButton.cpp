#include "TButton.h"

#include <QKeyEvent>

#include "MessageDelivery.h"

namespace {

// Return and keypad Enter click the button that has the focus, as Space does. Qt leaves them to
// a default button, and here no button is one, so without this they would do nothing. Held
// down, the key clicks once: a repeat would run the handler again for every repeat.
class FocusedButton : public QPushButton {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return QPushButton::keyPressEvent(event);
    event->accept();
    if (!event->isAutoRepeat()) click();
  }
};

}  // namespace

TButton::TButton(TComponent* owner) : TControl(owner, new FocusedButton) {
  PushButton()->setAutoDefault(false);
  QObject::connect(PushButton(), &QPushButton::clicked, PushButton(), [this] {
    TMessage message{TMessageId::Click};
    DeliverMessage(this, message);
  });
}

std::string TButton::Caption() const { return PushButton()->text().toStdString(); }

void TButton::SetCaption(std::string_view caption) {
  PushButton()->setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TButton::Click() {
  if (OnClick) OnClick(this);
}

void TButton::Dispatch(TMessage& message) {
  if (message.Msg == TMessageId::Click) Click();
}
