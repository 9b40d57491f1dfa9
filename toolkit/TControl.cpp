/*
 * Ties each component to one Qt widget and keeps two trees in step: the controls' parent and child
 * lists, and the widgets' own parentage. Ownership is separate and stays with TComponent. Tab
 * order is only stored until Loaded() applies it.
 */
#include "TControl.h"

#include <algorithm>
#include <utility>

TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner), widget_(widget) {}

TControl::~TControl() {
  if (parent_) std::erase(parent_->children_, this);
  // Owned children are destroyed later, in ~TComponent, when children_ is already gone, so they
  // must not reach back through parent_. Deleting the widget also deletes the widgets inside it;
  // their QPointers turn null, making the children's own delete harmless.
  for (TControl* child : children_) child->parent_ = nullptr;
  delete widget_.data();
}

void TControl::SetName(std::string name) {
  widget_->setObjectName(QString::fromStdString(name));
  TComponent::SetName(std::move(name));
}

void TControl::SetParent(TControl* parent) {
  // Leaving the old list first means setting the same parent again moves the control to the end
  // instead of listing it twice.
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (!parent_) {
    widget_->setParent(nullptr);
    return;
  }
  parent_->children_.push_back(this);
  parent_->InsertControl(this);
}

void TControl::InsertControl(TControl* child) { child->widget_->setParent(widget_); }

void TControl::SetBounds(int left, int top, int width, int height) { widget_->setGeometry(left, top, width, height); }

void TControl::SetHint(std::string_view hint) {
  hint_ = hint;
  const QString text = QString::fromUtf8(hint.data(), static_cast<qsizetype>(hint.size()));
  widget_->setToolTip(text);
  widget_->setAccessibleDescription(text);
}

void TControl::Loaded() {
  TComponent::Loaded();
  ApplyTabOrder();
}

void TControl::ApplyTabOrder() {
  std::vector<TControl*> round;
  for (TControl* child : children_)
    if (child->tabOrder_ >= 0) round.push_back(child);
  // Equal values keep the order in which the controls were parented.
  std::stable_sort(round.begin(), round.end(),
                   [](const TControl* a, const TControl* b) { return a->tabOrder_ < b->tabOrder_; });
  // Links neighbours pairwise: orders 2, 0, 1 give the calls (0, 1), then (1, 2). Fewer than two
  // controls give none.
  for (std::size_t i = 1; i < round.size(); ++i) QWidget::setTabOrder(round[i - 1]->widget_, round[i]->widget_);
}
