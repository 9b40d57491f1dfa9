#pragma once
// A line of text that takes no keyboard focus. It sizes itself to its caption in its font, keeping
// its left and top edge, and draws an ampersand as a mnemonic mark, while Caption() keeps the raw text:
//   SetCaption("a&b")  -> drawn "ab" with the b underlined, Caption() == "a&b"
//   SetCaption("a&&b") -> drawn "a&b"
//   SetCaption("")     -> draws nothing
// No background is painted: the text stands on its parent's background. Screen readers read it
// as a label named by the text as drawn ("ab" for "a&b"), and hear of every new caption. A long
// caption (thousands of characters) is measured a piece at a time while the event loop goes on,
// so its label reaches its full width once the loop has run (see TLabel.cpp).
//
// A label may be the caption of another control, its FocusControl (an edit box beside it):
// screen readers then announce that control by the label's caption, and relate the two
// (label-for, labelled-by):
//   Label1->SetFocusControl(Edit1);  // Edit1 is announced as "Первое число="
//
// A selectable label also lets the mouse select the text as drawn (a drag, or a double click for
// all of it) and copies the selection with Ctrl+C or its context menu's "Copy". It takes the
// keyboard focus when clicked, never by Tab; a new caption clears the selection.

#include <string>
#include <string_view>

#include "TControl.h"

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);

  std::string_view ClassName() const override { return "TLabel"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view caption);

  TControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TControl* control);

  void SetSelectable(bool selectable);
  // The selected part of the text as drawn; empty without a selection.
  std::string SelectedText() const;

  // Only the position is taken: the size always follows the caption.
  void SetBounds(int left, int top, int width, int height) override;

 private:
  std::string caption_;
  TControl* focusControl_ = nullptr;
};
