#pragma once
// A tab control: its pages (TTabSheet) are its child controls, one tab each, from left to right
// in the order they were given their parent. OnChange runs when the user selects another page;
// pages added while loading and SetTabIndex do not raise it.
//   sheet->SetParent(pageControl); sheet->SetCaption("Строковые");  // a second tab
//   pageControl->SetTabIndex(0);                                   // the first page in front

#include <QTabWidget>

#include "TControl.h"

class TTabSheet;

class TPageControl : public TControl {
 public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;

  std::string_view ClassName() const override { return "TPageControl"; }

  int PageCount() const { return Tabs()->count(); }
  TTabSheet* Pages(int index) const;
  TTabSheet* ActivePage() const { return Pages(TabIndex()); }
  // The size of the area that every page fills, also while the control is hidden.
  QSize PageSize() const;
  int TabIndex() const;
  // While loading, the index is kept and applied once the pages exist (Loaded).
  void SetTabIndex(int index);

  TNotifyEvent OnChange;

  void Loaded() override;
  void Dispatch(TMessage& message) override;

  // Called by the pages.
  void UpdateTabCaption(TTabSheet* sheet);
  void RemovePage(TTabSheet* sheet);

 protected:
  void InsertControl(TControl* child) override;

 private:
  QTabWidget* Tabs() const { return static_cast<QTabWidget*>(Widget()); }

  std::vector<TTabSheet*> pages_;
  int pendingTabIndex_ = -1;
  bool changingByProgram_ = false;
};
