#pragma once
// A single-line edit box, editable, with no length limit and no masking. Text() is its current
// contents as UTF-8: "" when empty, "Привет" as typed. Of a text with line breaks, pasted,
// dropped or set, it keeps the first line only: pasting "4\n2\r\n" into an empty box gives "4".
// Having no caption, it is named for screen readers by its component name: SetName("Edit1") ->
// a reader announces "Edit1". Unfocused, a box holding a huge text repaints only what shows of it
// (HugeTextLineEdit).

#include <QLineEdit>
#include <string>
#include <string_view>

#include "TControl.h"

class TEdit : public TControl {
 public:
  explicit TEdit(TComponent* owner);

  std::string_view ClassName() const override { return "TEdit"; }

  std::string Text() const;
  void SetText(std::string_view text);

  void SetName(std::string name) override;

 private:
  QLineEdit* LineEdit() const { return static_cast<QLineEdit*>(Widget()); }
};
