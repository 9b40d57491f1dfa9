#include "TLabel.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "StaticTextAccessible.h"

namespace {

// The text as drawn laid out on one line as it is painted, from x = 0, to map between x and
// positions in the text.
class DrawnLine {
 public:
  DrawnLine(const QString& drawn, const QFont& font) : layout_(drawn, font) {
    layout_.beginLayout();
    line_ = layout_.createLine();
    layout_.endLayout();  // lays the line out unbounded: it never wraps
  }
  qsizetype PositionAt(qreal x) const { return line_.xToCursor(x); }
  qreal XOf(qsizetype position) const { return line_.cursorToX(static_cast<int>(position)); }

 private:
  QTextLayout layout_;
  QTextLine line_;
};

// Paints its text with mnemonics shown always (QLabel would draw "&" literally without a buddy).
// Screen readers read it as a label whose name is the text as drawn. It is a QLabel for its
// buddy: Qt names an edit box after the QLabel whose buddy it is and relates the two for screen
// readers. Only the buddy and the text are QLabel's; sizing, painting, selection and focus are
// its own, so that QLabel never lays out a long caption whole.
class MnemonicLabel : public QLabel {
  Q_OBJECT
 public:
  MnemonicLabel() {
    setTextFormat(Qt::PlainText);
    StaticTextAccessible<MnemonicLabel>::Install();
    measuring_.setSingleShot(true);
    connect(&measuring_, &QTimer::timeout, this, &MnemonicLabel::MeasureNextPiece);
  }

  void setText(const QString& text) {
    text_ = text;
    leftToRight_ = std::none_of(text_.cbegin(), text_.cend(), [](QChar c) {
      const QChar::Direction direction = c.direction();
      return direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirRLE ||
             direction == QChar::DirRLO || direction == QChar::DirRLI;
    });
    anchor_ = cursor_ = 0;
    QLabel::setText(text);  // also tells screen readers of the new name
    SizeToText();
    update();
  }

  // A selectable label lets the mouse select its text as drawn, and copies the selection with
  // Ctrl+C or from its context menu. It takes the focus when clicked, never by Tab. Selection
  // lays the whole text out: it is meant for short texts such as numbers.
  void SetSelectable(bool selectable) {
    selectable_ = selectable;
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
    if (selectable)
      setCursor(Qt::IBeamCursor);
    else
      unsetCursor();
    anchor_ = cursor_ = 0;
    update();
  }

  QString SelectedText() const {
    const auto [from, to] = std::minmax(anchor_, cursor_);
    return AccessibleText().mid(from, to - from);
  }

  void Copy() const {
    if (anchor_ != cursor_) QGuiApplication::clipboard()->setText(SelectedText());
  }

  void SelectAll() {
    anchor_ = 0;
    cursor_ = AccessibleText().size();
    update();
  }

  QSize sizeHint() const override { return fontMetrics().size(Qt::TextShowMnemonic, text_); }
  QSize minimumSizeHint() const override { return sizeHint(); }

  // The text as drawn: "&x" draws x (underlined), "&&" draws one "&", and a last lone "&"
  // draws nothing. Made only when a screen reader asks or a selection needs it, never to paint
  // a label without a selection.
  QString AccessibleText() const {
    QString drawn;
    drawn.reserve(text_.size());
    for (qsizetype i = 0; i < text_.size(); ++i) {
      if (text_[i] == u'&' && ++i == text_.size()) break;
      drawn += text_[i];
    }
    return drawn;
  }

 protected:
  // QLabel gives a label that takes the focus a text document of its own when it is polished,
  // for selecting with; this label selects and paints by itself, so it skips QLabel's part.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::Polish) return QFrame::event(event);
    return QLabel::event(event);
  }
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange) SizeToText();
    QWidget::changeEvent(event);
  }
  void focusInEvent(QFocusEvent* event) override { QWidget::focusInEvent(event); }
  void focusOutEvent(QFocusEvent* event) override { QWidget::focusOutEvent(event); }

  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    const QString text = TextReaching(event->rect().right());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;
    style()->drawItemText(&painter, rect(), flags, palette(), isEnabled(), text, QPalette::WindowText);
    if (anchor_ == cursor_) return;
    // The selection: a highlighted band, and the text drawn again within it in the highlight's
    // colour, so that the unselected part is painted exactly as without a selection.
    const DrawnLine line(AccessibleText(), font());
    const qreal anchorX = line.XOf(anchor_), cursorX = line.XOf(cursor_);
    const QRectF band(std::min(anchorX, cursorX), 0, std::abs(cursorX - anchorX), height());
    painter.fillRect(band, palette().brush(QPalette::Highlight));
    painter.setClipRect(band);
    style()->drawItemText(&painter, rect(), flags, palette(), isEnabled(), text, QPalette::HighlightedText);
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (!selectable_ || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    anchor_ = cursor_ = PositionAt(event->position().x());
    update();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (!selectable_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    cursor_ = PositionAt(event->position().x());
    update();
  }

  // The X11 way: what the mouse selected can be pasted with the middle button.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!selectable_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (anchor_ != cursor_ && clipboard->supportsSelection()) clipboard->setText(SelectedText(), QClipboard::Selection);
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (!selectable_ || event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    SelectAll();
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (selectable_ && event->matches(QKeySequence::Copy)) return Copy();
    if (selectable_ && event->matches(QKeySequence::SelectAll)) return SelectAll();
    QWidget::keyPressEvent(event);
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    if (!selectable_) return QWidget::contextMenuEvent(event);
    QMenu menu(this);
    QAction* copy = menu.addAction("&Copy");
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(anchor_ != cursor_);
    connect(copy, &QAction::triggered, this, &MnemonicLabel::Copy);
    QAction* selectAll = menu.addAction("Select &All");
    selectAll->setShortcut(QKeySequence::SelectAll);
    connect(selectAll, &QAction::triggered, this, &MnemonicLabel::SelectAll);
    menu.exec(event->globalPos());
  }

 private:
  // A caption longer than this is measured a piece at a time; a piece takes a few milliseconds.
  static constexpr qsizetype kPiece = 8192;

  // Sizes the label to its text, keeping its left and top edge. Laying out a caption of
  // megabytes at once would stall the window for most of a second, so a long one is measured a
  // piece at a time, a piece for each pass of the event loop, the window answering in between;
  // the label grows to the right with every piece until it has its full width. The widths of
  // the pieces add up to that of the whole, but not where a line break or a tab is in the text,
  // whose widths depend on what comes before: such a text is measured at once.
  void SizeToText() {
    measuring_.stop();
    measuredLength_ = 0;
    measuredWidth_ = 0;
    if (text_.size() <= kPiece || std::any_of(text_.cbegin(), text_.cend(), [](QChar c) {
          return c == u'\n' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        }))
      return resize(sizeHint());
    MeasureNextPiece();
  }

  void MeasureNextPiece() {
    const qsizetype end = PieceEnd(measuredLength_ + kPiece);
    const QStringView piece = QStringView(text_).sliced(measuredLength_, end - measuredLength_);
    const QSizeF size = QFontMetricsF(font()).size(Qt::TextShowMnemonic, piece.toString());
    measuredWidth_ += size.width();
    measuredLength_ = end;
    resize(qCeil(measuredWidth_), qCeil(size.height()));
    if (measuredLength_ < text_.size()) measuring_.start();
  }

  // The end of a piece, at or after end: just after a blank where one comes soon, so that no
  // ligature or kerned pair is cut; else never inside a character made of several code units (a
  // surrogate pair, a letter and its combining marks, characters joined by a zero-width joiner);
  // and never between a mnemonic mark and the letter it marks.
  qsizetype PieceEnd(qsizetype end) const {
    constexpr qsizetype kLookAhead = 64;
    constexpr QChar kJoiner(0x200D);
    end = std::min(end, text_.size());
    const qsizetype blank = QStringView(text_).sliced(end, std::min(kLookAhead, text_.size() - end)).indexOf(u' ');
    if (blank >= 0) end += blank + 1;
    while (end < text_.size() && (text_[end - 1] == u'&' || text_[end - 1] == kJoiner || text_[end] == kJoiner ||
                                  text_[end].isLowSurrogate() || text_[end].isMark()))
      ++end;
    return end;
  }

  // The beginning of the text that is drawn at least up to x = right. A caption of megabytes is
  // millions of pixels wide while a few hundred are ever on the screen, and laying all of it out
  // for each repaint would stall the window for most of a second. Cutting is safe only where
  // the text runs left to right from the left edge: a right-to-left letter anywhere may reorder
  // what is drawn at the left, so such a text is always drawn whole. The cut is made at twice
  // the length found, so that shaping at the cut (joined or combining characters) lies well
  // beyond right.
  QString TextReaching(int right) const {
    if (!leftToRight_ || layoutDirection() != Qt::LeftToRight) return text_;
    for (qsizetype length = 256; length < text_.size(); length *= 2)
      if (fontMetrics().size(Qt::TextShowMnemonic, text_.first(length)).width() > right)
        return text_.first(std::min(2 * length, text_.size()));
    return text_;
  }

  qsizetype PositionAt(qreal x) const { return DrawnLine(AccessibleText(), font()).PositionAt(x); }

  QString text_;
  QTimer measuring_;
  qsizetype measuredLength_ = 0;  // of text_, measured so far
  qreal measuredWidth_ = 0;
  bool leftToRight_ = true;
  bool selectable_ = false;
  qsizetype anchor_ = 0, cursor_ = 0;  // the selection in the text as drawn: where it began and ends
};

}  // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner, new MnemonicLabel) {}

void TLabel::SetCaption(std::string_view caption) {
  caption_ = caption;
  static_cast<MnemonicLabel*>(Widget())->setText(
      QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TLabel::SetFocusControl(TControl* control) {
  if (control) control->Widget()->setAccessibleName(QString());  // named by this caption instead
  static_cast<MnemonicLabel*>(Widget())->setBuddy(control ? control->Widget() : nullptr);
  focusControl_ = control;
}

void TLabel::SetSelectable(bool selectable) { static_cast<MnemonicLabel*>(Widget())->SetSelectable(selectable); }

std::string TLabel::SelectedText() const {
  return static_cast<const MnemonicLabel*>(Widget())->SelectedText().toStdString();
}

void TLabel::SetBounds(int left, int top, int, int) { Widget()->move(left, top); }

#include "TLabel.moc"
