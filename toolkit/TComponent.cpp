#include "TComponent.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) std::erase(owner_->components_, this);
}

void TComponent::DestroyComponents() {
  // Each destructor takes itself off the list, so the list shrinks from its end.
  while (!components_.empty()) delete components_.back();
}

void TComponent::Dispatch(TMessage&) {}
