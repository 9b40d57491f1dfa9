#pragma once
// A component shown on screen through one Qt widget, which it owns. A control stands inside its
// parent control at a position in pixels of the parent's client area:
//   label->SetParent(sheet); label->SetBounds(18, 28, 87, 16);  // Left 18, Top 28
// Controls that take the keyboard focus are visited by the Tab key in the order of their
// TabOrder among their parent's children (0 first), once loading has finished.

#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include "TComponent.h"

class TControl : public TComponent {
 public:
  // Takes ownership of widget.
  TControl(TComponent* owner, QWidget* widget);
  ~TControl() override;

  QWidget* Widget() const { return widget_; }

  // The widget's Qt object name follows the component's, so findChild and inspection tools see
  // the names the code uses: SetName("Edit1") -> Widget()->objectName() == "Edit1".
  void SetName(std::string name) override;

  TControl* Parent() const { return parent_; }
  void SetParent(TControl* parent);

  int Left() const { return widget_->x(); }
  int Top() const { return widget_->y(); }
  int Width() const { return widget_->width(); }
  int Height() const { return widget_->height(); }
  virtual void SetBounds(int left, int top, int width, int height);

  // -1 (the default) for a control outside the Tab key's round.
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int tabOrder) { tabOrder_ = tabOrder; }

  // A text shown in a tooltip while the mouse rests on the control, and given to screen readers as
  // its description; empty (the default) for none. Set at run time only: the window description
  // names no tooltips.
  //   label->SetHint("Exact quotient: 1 / 3 = 1/3 = 0.(3)\n...")  -> shown as lines
  const std::string& Hint() const { return hint_; }
  void SetHint(std::string_view hint);

  void Loaded() override;

 protected:
  // Puts child's widget inside this control; a tab control makes it a page instead.
  virtual void InsertControl(TControl* child);

 private:
  void ApplyTabOrder();

  QPointer<QWidget> widget_;  // Qt deletes it first when the parent widget goes first
  TControl* parent_ = nullptr;
  std::vector<TControl*> children_;
  int tabOrder_ = -1;
  std::string hint_;
};
