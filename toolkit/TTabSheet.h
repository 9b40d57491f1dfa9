#pragma once
// A page of a TPageControl: given the tab control as its parent, it becomes its next page and
// fills the tab control's page area; its Caption is the text of its tab and the page's name for
// screen readers.

#include <string>
#include <string_view>

#include "TControl.h"

class TPageControl;

class TTabSheet : public TControl {
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  std::string_view ClassName() const override { return "TTabSheet"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view caption);

  TPageControl* PageControl() const { return pageControl_; }

 private:
  friend class TPageControl;
  std::string caption_;
  TPageControl* pageControl_ = nullptr;
};
