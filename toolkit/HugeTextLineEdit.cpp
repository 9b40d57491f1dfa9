#include "HugeTextLineEdit.h"

#include <QEvent>
#include <QGlyphRun>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextOption>

namespace {

// QLineEdit's text starts this far inside its contents rectangle, and its cursorRect() starts this
// far left of the cursor's x.
constexpr int TextMargin = 2;
constexpr int CursorRectLeft = 5;

// True when the text has no character of a right-to-left or explicit embedding class, so that in a
// left-to-right line every character lies left of the next.
bool LeftToRightOnly(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t code = text[i].unicode();
    if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      code = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    switch (QChar::direction(code)) {
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirAN:
      case QChar::DirRLE:
      case QChar::DirRLO:
      case QChar::DirLRE:
      case QChar::DirLRO:
      case QChar::DirPDF:
      case QChar::DirRLI:
      case QChar::DirLRI:
      case QChar::DirFSI:
      case QChar::DirPDI:
        return false;
      default:
        break;
    }
  }
  return true;
}

}  // namespace

HugeTextLineEdit::HugeTextLineEdit() {
  layoutTimer_.setSingleShot(true);
  layoutTimer_.setInterval(LayoutDelay);
  QObject::connect(&layoutTimer_, &QTimer::timeout, this, [this] { BuildLayout(); });
  QObject::connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
}

void HugeTextLineEdit::TextChanged() {
  ++textRevision_;
  layout_.reset();
  if (displayText().size() > HugeTextLength)
    layoutTimer_.start();
  else
    layoutTimer_.stop();
}

void HugeTextLineEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange && layout_) layoutTimer_.start();
}

// The same layout as QLineEdit's of its display text: one line, left to right, trailing spaces
// included, its glyphs kept.
void HugeTextLineEdit::BuildLayout() {
  const QString text = displayText();
  if (text.size() <= HugeTextLength) return;
  auto layout = std::make_unique<QTextLayout>(text, font());
  QTextOption option = layout->textOption();
  option.setTextDirection(Qt::LeftToRight);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  layout->createLine();
  layout->endLayout();
  layout_ = std::move(layout);
  layoutRevision_ = textRevision_;
  layoutFont_ = font();
  layoutLeftToRightOnly_ = LeftToRightOnly(text);
}

QRect HugeTextLineEdit::ContentsRect() const {
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
}

HugeTextLineEdit::Placement HugeTextLineEdit::CurrentPlacement() const {
  return {textRevision_, font(), ContentsRect(), alignment()};
}

// The scroll QLineEdit's next paint would choose, from the one it has: none or the alignment's when
// the text fits, else the least change that keeps the cursor inside and the line's end no further
// left than the box's.
int HugeTextLineEdit::NextHorizontalScroll(int scroll, int cursorX, int lineWidth) const {
  const int widthUsed = qRound(layout_->lineAt(0).naturalTextWidth()) + 1;
  if (widthUsed <= lineWidth) {
    const Qt::Alignment horizontal = QStyle::visualAlignment(Qt::LeftToRight, alignment()) & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight) return widthUsed - lineWidth + 1;
    if (horizontal & Qt::AlignHCenter) return (widthUsed - lineWidth) / 2;
    return 0;
  }
  if (cursorX - scroll >= lineWidth) return cursorX - lineWidth + 1;
  if (cursorX - scroll < 0 && scroll < widthUsed) return cursorX;
  if (widthUsed - scroll < lineWidth) return widthUsed - lineWidth + 1;
  return std::max(0, scroll);
}

// Where QLineEdit's last paint put the start of the text: cursorRect() is placed by that paint's
// scroll and baseline. None when this box paints through QLineEdit.
std::optional<QPointF> HugeTextLineEdit::VisiblePartOrigin() const {
  if (hasFocus() || !layout_ || layoutRevision_ != textRevision_ || layoutFont_ != font()) return std::nullopt;
  if (!layoutLeftToRightOnly_ || layoutDirection() != Qt::LeftToRight || hasSelectedText()) return std::nullopt;
  // Masks, hidden echo, buttons inside the box and style sheets change what QLineEdit draws.
  if (echoMode() != Normal || !inputMask().isEmpty() || !actions().isEmpty() || style()->inherits("QStyleSheetStyle"))
    return std::nullopt;
  const Placement placement = CurrentPlacement();
  if (lastLineEditPaint_ != placement) return std::nullopt;
  const int cursorX = qRound(layout_->lineAt(0).cursorToX(cursorPosition()));
  const QRect cursor = cursorRect();
  const int scroll = cursorX - (cursor.x() + CursorRectLeft - placement.contents.x() - TextMargin);
  if (NextHorizontalScroll(scroll, cursorX, placement.contents.width() - 2 * TextMargin) != scroll) return std::nullopt;
  return QPointF(cursor.x() + CursorRectLeft - cursorX, cursor.y());
}

bool HugeTextLineEdit::PaintsVisiblePartOnly() const { return VisiblePartOrigin().has_value(); }

void HugeTextLineEdit::paintEvent(QPaintEvent* event) {
  if (const std::optional<QPointF> origin = VisiblePartOrigin()) {
    PaintVisiblePart(*origin);
    return;
  }
  QLineEdit::paintEvent(event);
  lastLineEditPaint_ = CurrentPlacement();
}

// As QLineEdit paints an unfocused box without a selection, but only the glyphs of the characters
// within reach of the contents rectangle (two line heights each side, for glyphs that overhang).
void HugeTextLineEdit::PaintVisiblePart(QPointF origin) {
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  const QRect contents = ContentsRect();
  painter.setClipRect(contents);
  painter.setPen(palette().text().color());

  const qreal reach = 2 * fontMetrics().height();
  const QTextLine line = layout_->lineAt(0);
  const int from = line.xToCursor(contents.left() - origin.x() - reach);
  const int to = line.xToCursor(contents.right() + 1 - origin.x() + reach);
  for (const QGlyphRun& run : layout_->glyphRuns(from, to - from)) painter.drawGlyphRun(origin, run);
}
