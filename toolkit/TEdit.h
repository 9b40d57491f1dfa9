#pragma once
// A single-line edit box, editable, with no length limit and no masking. Text() is its current
// contents as UTF-8: "" when empty, "Привет" as typed.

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

 private:
  QLineEdit* LineEdit() const { return static_cast<QLineEdit*>(Widget()); }
};
