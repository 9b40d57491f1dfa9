#include "TTabSheet.h"

#include "TPageControl.h"

TTabSheet::TTabSheet(TComponent* owner) : TControl(owner, new QWidget) {}

TTabSheet::~TTabSheet() {
  if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::SetCaption(std::string_view caption) {
  caption_ = caption;
  if (pageControl_) pageControl_->UpdateTabCaption(this);
}
