#pragma once
// A QLineEdit that repaints quickly while it holds a huge text and has no focus. QLineEdit measures
// and draws its whole text on every paint (for 1 MiB, a fifth of a second), so losing the focus,
// which repaints the box without its cursor, froze the window. Unfocused, with more than
// HugeTextLength UTF-16 units of left-to-right text and no selection, this box draws the panel as
// QLineEdit does and only the glyphs inside it, at the scroll and baseline of QLineEdit's last
// paint, from a layout of its own. The pixels are QLineEdit's, and a click lands where QLineEdit
// would put the cursor, because the scroll stays QLineEdit's. Focused, it is a plain QLineEdit (a
// huge focused box still repaints slowly, e.g. as its cursor blinks). The layout is built once
// the text has rested for LayoutDelay, so typing in a huge box pays no extra shaping per key; a
// paint before that, or in any state the own paint does not cover, is QLineEdit's own.

#include <QFont>
#include <QLineEdit>
#include <QPointF>
#include <QTextLayout>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

class HugeTextLineEdit : public QLineEdit {
 public:
  static constexpr int HugeTextLength = 1 << 16;
  static constexpr std::chrono::milliseconds LayoutDelay{200};

  HugeTextLineEdit();

  // Whether a paint now would draw the visible part only, rather than through QLineEdit.
  bool PaintsVisiblePartOnly() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // What QLineEdit's scroll and baseline follow from, as at its last paint.
  struct Placement {
    unsigned long long textRevision = 0;
    QFont font;
    QRect contents;
    Qt::Alignment alignment;
    bool operator==(const Placement&) const = default;
  };
  Placement CurrentPlacement() const;
  QRect ContentsRect() const;
  void TextChanged();
  void BuildLayout();
  int NextHorizontalScroll(int scroll, int cursorX, int lineWidth) const;
  std::optional<QPointF> VisiblePartOrigin() const;
  void PaintVisiblePart(QPointF origin);

  unsigned long long textRevision_ = 0;
  QTimer layoutTimer_;
  std::unique_ptr<QTextLayout> layout_;  // of displayText(), or null
  unsigned long long layoutRevision_ = 0;
  QFont layoutFont_;
  bool layoutLeftToRightOnly_ = false;
  std::optional<Placement> lastLineEditPaint_;
};
