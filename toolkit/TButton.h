#pragma once
// A push button. A click runs OnClick with the button as Sender; so do Space, Return and keypad
// Enter while it has the focus. An ampersand in the caption marks the keyboard accelerator: "&OK"
// shows OK with the O underlined. It is never the window's default button, so Return in an edit
// box clicks nothing.

#include <QPushButton>
#include <string>
#include <string_view>

#include "TControl.h"

class TButton : public TControl {
 public:
  explicit TButton(TComponent* owner);

  std::string_view ClassName() const override { return "TButton"; }

  std::string Caption() const;
  void SetCaption(std::string_view caption);

  TNotifyEvent OnClick;
  // What a click does: runs OnClick, if set.
  void Click();

  void Dispatch(TMessage& message) override;

 private:
  QPushButton* PushButton() const { return static_cast<QPushButton*>(Widget()); }
};
