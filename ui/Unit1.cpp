/*
 * Ties the names in the window's description to the members of TForm1 and carries out the button
 * clicks. SetField fills the control pointers and FindHandler supplies the events, both by
 * searching a table of names; Loaded and the click handlers then work through those pointers. The
 * handlers leave their inputs and results in globals, which all instances of the form share.
 */
#include "Unit1.h"

#include <array>
#include <utility>
#include <variant>

#include "BoolText.h"
#include "DivisionSteps.h"
#include "QuotientExplanation.h"

TForm1* Form1 = nullptr;
std::int32_t A = 0, B = 0, C = 0;
float D = 0;
double E = 0;
std::string ChrS, StrS;
bool blnL1 = false, blnL2 = false, blnL3 = false;

namespace {

using Handler = void (TForm1::*)(TObject*);

// A handler can be found by name only if it is listed here; the comparison is exact, including
// case.
constexpr std::array<std::pair<std::string_view, Handler>, 4> kHandlers{{
    {"Button1Click", &TForm1::Button1Click},
    {"Button2Click", &TForm1::Button2Click},
    {"Button3Click", &TForm1::Button3Click},
    {"PageControl1Change", &TForm1::PageControl1Change},
}};

using Field = std::variant<TButton * TForm1::*, TEdit * TForm1::*, TLabel * TForm1::*, TPageControl * TForm1::*,
                           TTabSheet * TForm1::*>;

// The variant has one alternative per control class, so a single table can hold member pointers of
// different types. A new control needs a row here and a larger array size.
const std::array<std::pair<std::string_view, Field>, 29> kFields{{
    {"Button1", &TForm1::Button1},     {"Button2", &TForm1::Button2},
    {"Button3", &TForm1::Button3},     {"Edit1", &TForm1::Edit1},
    {"Edit2", &TForm1::Edit2},         {"Edit3", &TForm1::Edit3},
    {"Edit4", &TForm1::Edit4},         {"Edit5", &TForm1::Edit5},
    {"Edit6", &TForm1::Edit6},         {"Label1", &TForm1::Label1},
    {"Label10", &TForm1::Label10},     {"Label11", &TForm1::Label11},
    {"Label12", &TForm1::Label12},     {"Label13", &TForm1::Label13},
    {"Label14", &TForm1::Label14},     {"Label15", &TForm1::Label15},
    {"Label16", &TForm1::Label16},     {"Label2", &TForm1::Label2},
    {"Label3", &TForm1::Label3},       {"Label4", &TForm1::Label4},
    {"Label5", &TForm1::Label5},       {"Label6", &TForm1::Label6},
    {"Label7", &TForm1::Label7},       {"Label8", &TForm1::Label8},
    {"Label9", &TForm1::Label9},       {"PageControl1", &TForm1::PageControl1},
    {"TabSheet1", &TForm1::TabSheet1}, {"TabSheet2", &TForm1::TabSheet2},
    {"TabSheet3", &TForm1::TabSheet3},
}};

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {}

void TForm1::Loaded() {
  TForm::Loaded();
  // A pointer is still null if no component was bound to its name.
  for (TLabel* result : {Label6, Label7, Label8})
    if (result) result->SetSelectable(true);
}

TForm1::~TForm1() {
  // The controls go while the fields that name them are still here.
  DestroyComponents();
  // Another instance may be the one Form1 names, and that pointer must survive this destructor.
  if (Form1 == this) Form1 = nullptr;
}

// A failure (bad text, a zero divisor) leaves the handler at once: the globals already assigned
// keep their new values, no label or tooltip changes.
void TForm1::Button1Click(TObject*) {
  // All three texts are ready before the first label changes, so a failure here cannot leave the
  // labels half updated.
  const QuotientTexts texts = RunDivisionSteps(Edit1->Text(), Edit2->Text(), {A, B, C, D, E});
  Label6->SetCaption(texts.rounded);
  Label7->SetCaption(texts.single);
  Label8->SetCaption(texts.dbl);
  // The tooltips explain the texts just shown, from the values this click stored.
  const QuotientExplanation why = ExplainQuotient(A, B, C, D, E);
  Label6->SetHint(JoinLines({ExactQuotientLines(why), RoundedLines(why)}));
  Label7->SetHint(JoinLines({ExactQuotientLines(why), SingleLines(why)}));
  Label8->SetHint(JoinLines({ExactQuotientLines(why), DoubleLines(why)}));
}

void TForm1::Button2Click(TObject*) {
  ChrS = Edit3->Text();
  StrS = Edit4->Text();
  Label12->SetCaption(ChrS + StrS);
}

void TForm1::Button3Click(TObject*) {
  blnL1 = true;
  blnL2 = false;
  blnL3 = blnL1 && blnL2;
  Label16->SetCaption(BoolToStr(blnL3, true));
}

void TForm1::PageControl1Change(TObject*) {}

TNotifyEvent TForm1::FindHandler(std::string_view name) {
  for (const auto& [handlerName, handler] : kHandlers)
    if (handlerName == name) return [this, handler = handler](TObject* Sender) { (this->*handler)(Sender); };
  // An unknown name gives an empty event, unlike PageControl1Change, which is found and does
  // nothing.
  return {};
}

bool TForm1::SetField(std::string_view name, TComponent* component) {
  for (const auto& [fieldName, field] : kFields) {
    if (fieldName != name) continue;
    // The visit picks the code for the member's own type, so Control is TEdit for "Edit1" and
    // TLabel for "Label6".
    return std::visit(
        [this, component](auto member) {
          using Control = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
          auto* typed = dynamic_cast<Control*>(component);
          // A component of another class, or a null one, leaves the field as it was and returns
          // false: a TLabel offered as "Edit1" does not replace the edit box already there.
          if (typed) this->*member = typed;
          return typed != nullptr;
        },
        field);
  }
  return false;
}

void InitUnit1() {}

void FinalizeUnit1() {
  ChrS.clear();
  // Clearing alone may keep the buffer; this asks for its release. Both strings remain usable
  // afterwards.
  ChrS.shrink_to_fit();
  StrS.clear();
  StrS.shrink_to_fit();
}
