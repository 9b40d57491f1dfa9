#include "ErrorDialog.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "StaticTextAccessible.h"

namespace {

// The dialog's message: read-only text, read by screen readers as the label it is (a reader
// speaks a dialog's labels when it opens) rather than as an edit box.
class MessageText : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit MessageText(const QString& text) : QPlainTextEdit(text) { StaticTextAccessible<MessageText>::Install(); }
  QString AccessibleText() const { return toPlainText(); }
};

// The dialog itself is announced as an alert, as a reader announces a message box.
QAccessibleInterface* AlertAccessible(const QString&, QObject* object) {
  auto* dialog = dynamic_cast<ErrorDialog*>(object);
  return dialog ? new QAccessibleWidget(dialog, QAccessible::AlertMessage) : nullptr;
}

// How much of a huge message is shown: the longest line, in UTF-16 units, and the most lines.
struct ShownBudget {
  qsizetype longestLine;
  qsizetype mostLines;
};

constexpr ShownBudget kFirstBudget{2000, 24};
constexpr qsizetype kSmallestLine = 120;  // longer than either closing sentence
constexpr qsizetype kFewestLines = 8;     // the last four lines are the message's end and the sentences
const QString kEllipsis = QStringLiteral(" \u2026 ");

// The line with its middle replaced by an ellipsis, so that at most budget units are kept; the
// cuts never fall inside a surrogate pair, so no half of a character is shown.
QString CutInTheMiddle(const QString& line, qsizetype budget) {
  if (line.size() <= budget) return line;
  qsizetype headEnd = budget / 2;
  if (line[headEnd - 1].isHighSurrogate()) --headEnd;
  qsizetype tailStart = line.size() - budget / 2;
  if (line[tailStart].isLowSurrogate()) ++tailStart;
  return line.left(headEnd) + kEllipsis + line.mid(tailStart);
}

// The copy of the text that is shown: each CR a line break; a line too long to read (a megabyte
// of rejected input, say) cut in its middle; too many lines cut to the first and the last ones
// around a line with an ellipsis, so the closing lines are always shown. Only what is kept is
// copied, so a huge text costs one scan.
QString ShownText(const QString& text, ShownBudget budget) {
  const qsizetype tailLines = budget.mostLines / 2;
  const qsizetype headLines = budget.mostLines - tailLines;
  QStringList head;
  qsizetype start = 0;
  while (head.size() < headLines) {
    const qsizetype end = text.indexOf(u'\r', start);
    head.append(CutInTheMiddle(text.sliced(start, (end < 0 ? text.size() : end) - start), budget.longestLine));
    if (end < 0) return head.join(u'\n');
    start = end + 1;
  }
  QStringList tail;
  qsizetype end = text.size();
  while (tail.size() < tailLines) {
    // The head's last CR stands before start, so no line of the tail begins before it.
    const qsizetype lineStart = text.lastIndexOf(u'\r', end - 1) + 1;
    tail.prepend(CutInTheMiddle(text.sliced(lineStart, end - lineStart), budget.longestLine));
    if (lineStart == start) return (head + tail).join(u'\n');
    end = lineStart - 1;
  }
  return (head + QStringList{kEllipsis.trimmed()} + tail).join(u'\n');
}

// The height the text box needs to show its whole text at its width without scrolling, each line
// laid out as the box lays out its blocks: wrapped within the document's margins, line heights
// with their leading, one margin above the first line and one below the last.
int NeededHeight(const QPlainTextEdit& box) {
  const QTextDocument* document = box.document();
  const qreal margin = document->documentMargin();
  const qreal lineWidth = box.width() - 2 * box.frameWidth() - 2 * margin;
  qreal height = 2 * margin;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    QTextLayout layout(block.text(), box.font());
    layout.setTextOption(document->defaultTextOption());
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLeadingIncluded(true);
      line.setLineWidth(lineWidth);
      height += line.height();
      if (line.leading() < 0) height += std::ceil(line.leading());
    }
    layout.endLayout();
  }
  // One pixel more than the lines: with less, the box still lets its last line be scrolled to.
  return static_cast<int>(std::ceil(height)) + 1 + 2 * box.frameWidth();
}

// The natural width of the text box: its longest line unwrapped, within the limit.
int NaturalWidth(const QPlainTextEdit& box, const QString& shown, int limit) {
  const int margins = 2 * (static_cast<int>(box.document()->documentMargin()) + box.frameWidth()) + 4;
  const int unbounded = 1 << 24;
  const QRect natural = box.fontMetrics().boundingRect(QRect(0, 0, unbounded, unbounded), Qt::TextExpandTabs, shown);
  return std::min(natural.width() + margins, limit);
}

}  // namespace

ErrorDialog::ErrorDialog(const QString& text, const QString& caption, bool withCancel, bool withErrorIcon,
                         QWidget* parent)
    : QDialog(parent) {
  QAccessible::installFactory(&AlertAccessible);
  // A title bar with the title and the close button alone, asked for rather than left to the
  // defaults: a minimised modal dialog would leave a window that takes no input. (A window
  // manager that offers minimising all the same minimises the window the dialog belongs to
  // with it.)
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(caption);
  setModal(true);

  auto* message = new QHBoxLayout;
  if (withErrorIcon) {
    auto* icon = new QLabel;
    icon->setObjectName("icon");
    icon->setAccessibleName(QStringLiteral("Error"));
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    message->addWidget(icon);
  }
  // Plain text (never markup), wrapped at word boundaries or anywhere in a long word. The box is
  // as high as its text: a huge message is shown cut, more the less room the screen has, so that
  // the text with its closing lines and the buttons below it are always on the screen whole.
  auto* body = new MessageText(QString());
  body->setObjectName("text");
  body->setReadOnly(true);
  body->setFocusPolicy(Qt::NoFocus);  // Enter and Escape stay with the dialog's buttons
  body->setFrameShape(QFrame::NoFrame);
  body->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  body->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  body->viewport()->setAutoFillBackground(false);
  const QRect screenArea = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
  const QSize limit(screenArea.width() * 2 / 3, screenArea.height() / 2);
  ShownBudget budget = kFirstBudget;
  for (;;) {
    const QString shown = ShownText(text, budget);
    body->setPlainText(shown);
    body->setFixedWidth(NaturalWidth(*body, shown, limit.width()));
    const int height = NeededHeight(*body);
    if (height <= limit.height() || (budget.longestLine == kSmallestLine && budget.mostLines == kFewestLines)) {
      // On a screen too small even for the smallest cut, the text scrolls.
      if (height > limit.height()) body->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      body->setFixedHeight(std::min(height, limit.height()));
      break;
    }
    budget = {std::max(budget.longestLine / 2, kSmallestLine), std::max(budget.mostLines / 2, kFewestLines)};
  }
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
