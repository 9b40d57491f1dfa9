/*
 * Keeps pages_ in step with the tabs of a Qt tab widget and turns Qt's page-change signal into a
 * Change message, which Dispatch passes to OnChange. The signal is dropped while loading or while
 * SetTabIndex is switching pages. Sheet and control point at each other, so whichever is destroyed
 * first has to undo the link.
 */
#include "TPageControl.h"

#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <algorithm>

#include "MessageDelivery.h"
#include "TTabSheet.h"

namespace {

class PagesWidget : public QTabWidget {
 public:
  // Measured as Qt lays the pages out, which it does only once the control is shown.
  QRect PageArea() const {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
  }
};

}  // namespace

TPageControl::TPageControl(TComponent* owner) : TControl(owner, new PagesWidget) {
  QObject::connect(Tabs(), &QTabWidget::currentChanged, Tabs(), [this](int) {
    if (Loading() || changingByProgram_) return;
    TMessage message{TMessageId::Change};
    DeliverMessage(this, message);
  });
}

TPageControl::~TPageControl() {
  // Whatever the teardown does to the current page, it is no user's choice.
  Tabs()->disconnect();
  // A sheet that outlives this control would otherwise call RemovePage on a destroyed object from
  // its own destructor.
  for (TTabSheet* sheet : pages_) sheet->pageControl_ = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
  // Qt reports index -1 when there are no tabs, so ActivePage then yields null.
  return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[index] : nullptr;
}

QSize TPageControl::PageSize() const { return static_cast<const PagesWidget*>(Tabs())->PageArea().size(); }

int TPageControl::TabIndex() const { return Tabs()->currentIndex(); }

void TPageControl::SetTabIndex(int index) {
  if (Loading()) {
    pendingTabIndex_ = index;
    return;
  }
  changingByProgram_ = true;
  // Qt emits currentChanged inside this call, so the flag needs to be set only around it.
  Tabs()->setCurrentIndex(index);
  changingByProgram_ = false;
}

void TPageControl::Loaded() {
  // Loading has to be over before SetTabIndex runs, or the index would just be stored again and
  // then dropped below.
  TControl::Loaded();
  if (pendingTabIndex_ >= 0) SetTabIndex(pendingTabIndex_);
  pendingTabIndex_ = -1;
}

void TPageControl::Dispatch(TMessage& message) {
  if (message.Msg == TMessageId::Change && OnChange) OnChange(this);
}

void TPageControl::InsertControl(TControl* child) {
  auto* sheet = dynamic_cast<TTabSheet*>(child);
  if (!sheet) return TControl::InsertControl(child);
  pages_.push_back(sheet);
  sheet->pageControl_ = this;
  // A caption set before the parent reaches its tab here; later ones go through UpdateTabCaption.
  Tabs()->addTab(sheet->Widget(), QString::fromStdString(sheet->Caption()));
}

void TPageControl::UpdateTabCaption(TTabSheet* sheet) {
  Tabs()->setTabText(Tabs()->indexOf(sheet->Widget()), QString::fromStdString(sheet->Caption()));
}

void TPageControl::RemovePage(TTabSheet* sheet) {
  // Removing the current tab makes Qt select another, which must not look like a user's choice.
  const QSignalBlocker quiet(Tabs());
  Tabs()->removeTab(Tabs()->indexOf(sheet->Widget()));
  std::erase(pages_, sheet);
}
