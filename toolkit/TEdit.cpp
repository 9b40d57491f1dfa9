#include "TEdit.h"

#include <QValidator>
#include <algorithm>
#include <limits>
#include <utility>

#include "HugeTextLineEdit.h"

namespace {

// Keeps a single-line box on one line: of a text pasted or dropped with line breaks ("42\n",
// "4\n2\r\n") only its first line goes in ("42", "4"). Typing never inserts a line break, so
// typed text passes unchanged. Qt hands over the whole new text with the cursor just after what
// was inserted; the box held no line break before, so the first one lies in the inserted part,
// and everything from it up to the cursor is the rest of that part:
//   "ab" + paste "x\ny" before "cd" -> "abx\nycd", cursor 5 -> "abxcd", cursor 3
class FirstLineOnly : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& position) const override {
    for (qsizetype lineBreak; (lineBreak = LineBreakIn(input)) >= 0;) {
      const qsizetype end = lineBreak < position ? position : input.size();
      input.remove(lineBreak, end - lineBreak);
      position = static_cast<int>(std::min<qsizetype>(position, lineBreak));
    }
    return Acceptable;
  }

 private:
  static qsizetype LineBreakIn(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
      if (text[i] == u'\n' || text[i] == u'\r') return i;
    return -1;
  }
};

}  // namespace

TEdit::TEdit(TComponent* owner) : TControl(owner, new HugeTextLineEdit) {
  LineEdit()->setMaxLength(std::numeric_limits<int>::max());  // Qt's default caps it at 32767
  LineEdit()->setValidator(new FirstLineOnly(LineEdit()));
}

std::string TEdit::Text() const { return LineEdit()->text().toStdString(); }

void TEdit::SetText(std::string_view text) {
  LineEdit()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TEdit::SetName(std::string name) {
  LineEdit()->setAccessibleName(QString::fromStdString(name));
  TControl::SetName(std::move(name));
}
