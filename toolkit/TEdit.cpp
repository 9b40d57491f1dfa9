#include "TEdit.h"

#include <limits>
#include <utility>

TEdit::TEdit(TComponent* owner) : TControl(owner, new QLineEdit) {
  LineEdit()->setMaxLength(std::numeric_limits<int>::max());  // Qt's default caps it at 32767
}

std::string TEdit::Text() const { return LineEdit()->text().toStdString(); }

void TEdit::SetText(std::string_view text) {
  LineEdit()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TEdit::SetName(std::string name) {
  LineEdit()->setAccessibleName(QString::fromStdString(name));
  TControl::SetName(std::move(name));
}
