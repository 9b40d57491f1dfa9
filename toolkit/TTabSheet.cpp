/*
 * Holds a page's caption and passes changes on to its tab control, if it has one.
 */
#include "TTabSheet.h"

#include "TPageControl.h"

TTabSheet::TTabSheet(TComponent* owner) : TControl(owner, new QWidget) {}

TTabSheet::~TTabSheet() {
  // Widget() still works here, because the TControl part is destroyed later.
  if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::SetCaption(std::string_view caption) {
  caption_ = caption;
  Widget()->setAccessibleName(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
  if (pageControl_) pageControl_->UpdateTabCaption(this);
}
