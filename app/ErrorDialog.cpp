#include "ErrorDialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

ErrorDialog::ErrorDialog(const QString& text, const QString& caption, bool withCancel, bool withErrorIcon,
                         QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(caption);
  setModal(true);

  auto* message = new QHBoxLayout;
  if (withErrorIcon) {
    auto* icon = new QLabel;
    icon->setObjectName("icon");
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    message->addWidget(icon);
  }
  auto* body = new QLabel;
  body->setObjectName("text");
  body->setTextFormat(Qt::PlainText);  // the message is shown as it is, never as markup
  body->setText(QString(text).replace(u'\r', u'\n'));
  body->setTextInteractionFlags(Qt::TextSelectableByMouse);
  message->addWidget(body, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("&OK"));
  ok->setObjectName("okButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(ok);
  if (withCancel) {
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName("cancelButton");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(message);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ok->setFocus();
}
