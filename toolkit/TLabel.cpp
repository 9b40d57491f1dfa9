#include "TLabel.h"

#include <QPainter>
#include <QStyle>

namespace {

// Paints its text with mnemonics shown always (QLabel would draw "&" literally without a buddy).
class MnemonicLabel : public QWidget {
 public:
  void setText(const QString& text) {
    text_ = text;
    resize(sizeHint());
    update();
  }

  QSize sizeHint() const override { return fontMetrics().size(Qt::TextShowMnemonic, text_); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    style()->drawItemText(&painter, rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                          palette(), isEnabled(), text_, QPalette::WindowText);
  }

 private:
  QString text_;
};

}  // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner, new MnemonicLabel) {}

void TLabel::SetCaption(std::string_view caption) {
  caption_ = caption;
  static_cast<MnemonicLabel*>(Widget())->setText(
      QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TLabel::SetBounds(int left, int top, int, int) { Widget()->move(left, top); }
