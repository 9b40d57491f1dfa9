/*
 * Finds the font size by trial on the live widgets: it sets a font on the window, measures the
 * captions again and stops at the first size that passes. Controls must already have their
 * parents, captions and places.
 */
#include "FontFit.h"

#include <QApplication>
#include <QFontInfo>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <vector>

#include "TButton.h"
#include "TForm.h"
#include "TLabel.h"
#include "TPageControl.h"
#include "TTabSheet.h"

namespace {

std::vector<TControl*> ControlsOf(const TForm& form) {
  std::vector<TControl*> controls;
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* control = dynamic_cast<TControl*>(form.Components(i))) controls.push_back(control);
  return controls;
}

int ClientWidthOf(const TControl* parent) {
  if (auto* sheet = dynamic_cast<const TTabSheet*>(parent); sheet && sheet->PageControl())
    return sheet->PageControl()->PageSize().width();
  return parent->Width();
}

// bottom() is the last row inside a rectangle, so boxes that merely touch do not share one: rows 0
// to 19 and 20 to 39 give 20 <= 19, false.
bool SharesARow(const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); }

// The label's room: up to the nearest control to its right on its line, or its page's edge.
int RoomOf(const TLabel* label, const std::vector<TControl*>& controls) {
  int right = ClientWidthOf(label->Parent());
  const QRect box = label->Widget()->geometry();
  for (const TControl* other : controls)
    if (other != label && other->Parent() == label->Parent() && other->Left() > label->Left() &&
        SharesARow(box, other->Widget()->geometry()))
      right = std::min(right, other->Left());
  // A label at 10 whose nearest neighbour starts at 107 has 97 pixels.
  return right - label->Left();
}

bool CaptionsFit(const std::vector<TControl*>& controls) {
  for (const TControl* control : controls) {
    if (auto* label = dynamic_cast<const TLabel*>(control)) {
      if (label->Parent() && label->Width() > RoomOf(label, controls)) return false;
    } else if (dynamic_cast<const TButton*>(control)) {
      const QSize needed = control->Widget()->sizeHint();
      if (needed.width() > control->Width() || needed.height() > control->Height()) return false;
    } else if (dynamic_cast<const TPageControl*>(control)) {
      if (static_cast<const QTabWidget*>(control->Widget())->tabBar()->sizeHint().width() > control->Width())
        return false;
    }
  }
  return true;
}

}  // namespace

void FitFontToDesign(TForm& form) {
  const std::vector<TControl*> controls = ControlsOf(form);
  if (CaptionsFit(controls)) return;
  QFont font = QApplication::font();
  // QFontInfo gives the size in pixels even for a font set in points, where QFont::pixelSize() is
  // -1. The default has just failed, so a 12 pixel one starts at 11; if no size passes, the last
  // one set stays.
  for (int pixels = QFontInfo(font).pixelSize() - 1; pixels >= kSmallestPixels; --pixels) {
    font.setPixelSize(pixels);
    form.Widget()->setFont(font);
    if (CaptionsFit(controls)) return;
  }
}
