#pragma once
// The module Unit1: the main window TForm1, its four handlers and the module's globals.
//
// The window is built from its description (TForm1.ui, compiled in as ":/forms/TFORM1"): a tab
// control with three pages, "Числовые" (numeric), "Строковые" (string) and "Логичесие"
// (logical), each with two edit boxes and a button whose click runs the page's handler.
//   Edit3 "Hello", Edit4 "World", click Button2 -> Label12 "HelloWorld"
//   click Button3                               -> Label16 "False"

#include <cstdint>
#include <string>

#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
#include "TPageControl.h"
#include "TTabSheet.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* owner);
  ~TForm1() override;

  std::string_view ClassName() const override { return "TForm1"; }

  // Set by name while the window is built; owned by the window.
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TButton* Button3 = nullptr;
  TEdit* Edit1 = nullptr;
  TEdit* Edit2 = nullptr;
  TEdit* Edit3 = nullptr;
  TEdit* Edit4 = nullptr;
  TEdit* Edit5 = nullptr;
  TEdit* Edit6 = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label10 = nullptr;
  TLabel* Label11 = nullptr;
  TLabel* Label12 = nullptr;
  TLabel* Label13 = nullptr;
  TLabel* Label14 = nullptr;
  TLabel* Label15 = nullptr;
  TLabel* Label16 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* Label7 = nullptr;
  TLabel* Label8 = nullptr;
  TLabel* Label9 = nullptr;
  TPageControl* PageControl1 = nullptr;
  TTabSheet* TabSheet1 = nullptr;
  TTabSheet* TabSheet2 = nullptr;
  TTabSheet* TabSheet3 = nullptr;

  // The three results' texts can be selected and copied.
  void Loaded() override;

  // The numeric page: divides Edit1 by Edit2 into Label6, Label7 and Label8, and gives each of
  // them a tooltip (its hint, also its accessible description) that explains its text: the exact
  // quotient, and the bits and exact value behind that result. Before the first success there is
  // no tooltip; a failure leaves them as they were.
  void Button1Click(TObject* Sender);
  // The string page: ChrS = Edit3, StrS = Edit4, Label12 = ChrS followed by StrS, byte for byte.
  void Button2Click(TObject* Sender);
  // The logical page: blnL1 = true, blnL2 = false, blnL3 = blnL1 and blnL2; Label16 "False".
  void Button3Click(TObject* Sender);
  // A page change; does nothing.
  void PageControl1Change(TObject* Sender);

  TNotifyEvent FindHandler(std::string_view name) override;
  bool SetField(std::string_view name, TComponent* component) override;
};

// The module's globals: they live until the program ends and start at zero, empty and false.
extern TForm1* Form1;
extern std::int32_t A, B, C;
extern float D;
extern double E;
extern std::string ChrS, StrS;
extern bool blnL1, blnL2, blnL3;

// The module's initialisation (nothing to do) and finalisation (releases ChrS and StrS).
void InitUnit1();
void FinalizeUnit1();
