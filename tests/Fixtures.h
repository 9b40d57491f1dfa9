#pragma once
// Fixtures around the real window: a fresh TForm1 built from its description for each test,
// shown and active, and a dialog seam that answers OK and keeps what it was asked to show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TApplication.h"
#include "Unit1.h"

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The control of that name, as the description created it.
  template <class Control>
  Control* Find(const std::string& name) const {
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (form->Components(i)->Name() == name) return dynamic_cast<Control*>(form->Components(i));
    return nullptr;
  }
  void Type(TEdit* edit, const QString& text);
  void Click(TButton* button);
  void SelectPage(int index);  // clicks that page's tab

  TForm1* form = nullptr;
};

struct RecordedDialog {
  std::string text;
  std::string caption;
  int flags;
  int idleLockCount;
  bool handlingException;
};

// Replaces MessageBoxFunction for its lifetime; every call is answered OK and recorded, with the
// state of the application that reports (Application unless another is named).
class DialogRecorder {
 public:
  explicit DialogRecorder(const TApplication* reporting = nullptr);
  ~DialogRecorder();
  std::vector<RecordedDialog> dialogs;
};
