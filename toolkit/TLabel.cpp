#include "TLabel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "StaticTextAccessible.h"

namespace {

// Paints its text with mnemonics shown always (QLabel would draw "&" literally without a buddy).
// Screen readers read it as a label whose name is the text as drawn.
class MnemonicLabel : public QWidget {
  Q_OBJECT
 public:
  MnemonicLabel() { StaticTextAccessible<MnemonicLabel>::Install(); }

  void setText(const QString& text) {
    text_ = text;
    leftToRight_ = std::none_of(text_.cbegin(), text_.cend(), [](QChar c) {
      const QChar::Direction direction = c.direction();
      return direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirRLE ||
             direction == QChar::DirRLO || direction == QChar::DirRLI;
    });
    resize(sizeHint());
    update();
    StaticTextAccessible<MnemonicLabel>::NotifyNameChanged(this);
  }

  QSize sizeHint() const override { return fontMetrics().size(Qt::TextShowMnemonic, text_); }

  // The text as drawn: "&x" draws x (underlined), "&&" draws one "&", and a last lone "&"
  // draws nothing. Made only when a screen reader asks, never while painting.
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
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange) resize(sizeHint());
    QWidget::changeEvent(event);
  }

  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    style()->drawItemText(&painter, rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, palette(), isEnabled(),
                          TextReaching(event->rect().right()), QPalette::WindowText);
  }

 private:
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

  QString text_;
  bool leftToRight_ = true;
};

}  // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner, new MnemonicLabel) {}

void TLabel::SetCaption(std::string_view caption) {
  caption_ = caption;
  static_cast<MnemonicLabel*>(Widget())->setText(
      QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TLabel::SetBounds(int left, int top, int, int) { Widget()->move(left, top); }

#include "TLabel.moc"
