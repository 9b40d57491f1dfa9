#include "TButton.h"

#include "MessageDelivery.h"

TButton::TButton(TComponent* owner) : TControl(owner, new QPushButton) {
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
