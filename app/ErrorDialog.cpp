#include "ErrorDialog.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "StaticTextAccessible.h"

namespace {

// The dialog's message: read-only text that scrolls, read by screen readers as the label it is
// (a reader speaks a dialog's labels when it opens) rather than as an edit box.
class MessageText : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit MessageText(const QString& text) : QPlainTextEdit(text) { StaticTextAccessible<MessageText>::Install(); }
  QString AccessibleText() const { return toPlainText(); }
};

// The copy of the text that is shown: each CR a line break, and a line too long to read (a
// megabyte of rejected input, say) cut in its middle, so that laying it out stays quick.
QString ShownText(const QString& text) {
  constexpr qsizetype kLongestLine = 2000;
  QStringList lines = text.split(u'\r');
  for (QString& line : lines)
    if (line.size() > kLongestLine)
      line = line.left(kLongestLine / 2) + QStringLiteral(" \u2026 ") + line.right(kLongestLine / 2);
  return lines.join(u'\n');
}

}  // namespace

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
  // Plain text (never markup), wrapped anywhere and scrolled when it is larger than a good part
  // of the screen, so that a huge message (a megabyte of rejected input, say) still leaves the
  // buttons on the screen.
  const QString shown = ShownText(text);
  auto* body = new MessageText(shown);
  body->setObjectName("text");
  body->setReadOnly(true);
  body->setFocusPolicy(Qt::NoFocus);  // Enter and Escape stay with the dialog's buttons
  body->setFrameShape(QFrame::NoFrame);
  body->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  body->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  body->viewport()->setAutoFillBackground(false);
  const QRect screenArea = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
  const QSize limit(screenArea.width() * 2 / 3, screenArea.height() / 2);
  // Its natural width (capped), then the height of the text wrapped at that width.
  const QFontMetrics metrics = body->fontMetrics();
  const int margins = 2 * (static_cast<int>(body->document()->documentMargin()) + body->frameWidth()) + 4;
  const int unbounded = 1 << 24;
  const int width =
      std::min(metrics.boundingRect(QRect(0, 0, unbounded, unbounded), Qt::TextExpandTabs, shown).width() + margins,
               limit.width());
  const int height =
      metrics.boundingRect(QRect(0, 0, width - margins, unbounded), Qt::TextWrapAnywhere | Qt::TextExpandTabs, shown)
          .height() +
      margins;
  // A scroll bar only where the text is cut; one shown needlessly would narrow it into wrapping.
  body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  body->setVerticalScrollBarPolicy(height > limit.height() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  body->setFixedSize(width, std::min(height, limit.height()));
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

#include "ErrorDialog.moc"
