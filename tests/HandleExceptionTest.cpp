// A failure in a click handler reaches the error dialog through the message delivery, with the
// exact text, caption and flags; the rules that keep a failure from being shown.

#include <QTest>
#include <new>

#include "Fixtures.h"
#include "MessageBox.h"
#include "TApplication.h"

namespace {

const std::string kSentences = "\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.";

class HandleException : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    SelectPage(1);
  }
  void TearDown() override {
    Application->OnException = nullptr;
    Application->StopOnException = false;
    Application->Initialize();  // clears Terminated for the next test
    MainWindowFixture::TearDown();
  }
  // Button2's click now raises whatever raise() raises.
  void FailOnClick(std::function<void()> raise) {
    form->Button2->OnClick = [raise](TObject*) { raise(); };
  }
  DialogRecorder recorder;
};

TEST_F(HandleException, ShowsTheFailuresMessageWithTheTwoSentencesUnderTheProgramsName) {
  const std::pair<std::string, std::string> rows[] = {
      {"abc", "abc."},
      {"abc.", "abc."},
      {"", ""},
      {"%s", "%s."},
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9."},
      {"caf\xE9", "caf\xC3\xA9."},
      {"Деление", "Деление."},
  };
  for (const auto& [message, shown] : rows) {
    FailOnClick([message = message] { throw EConvertError(message); });
    Click(form->Button2);
    ASSERT_FALSE(recorder.dialogs.empty());
    const RecordedDialog& dialog = recorder.dialogs.back();
    EXPECT_EQ(dialog.text, shown + kSentences);
    EXPECT_EQ(dialog.caption, "vartypes_gui_tests");
    EXPECT_EQ(dialog.flags, 17);
    EXPECT_EQ(dialog.idleLockCount, 1);
    EXPECT_TRUE(dialog.handlingException);
  }
  EXPECT_EQ(recorder.dialogs.size(), std::size(rows));
  EXPECT_EQ(Application->IdleLockCount(), 0);
  EXPECT_FALSE(Application->HandlingException());
}

TEST_F(HandleException, AfterOkTheWindowGoesOnAsTheHandlerLeftIt) {
  FailOnClick([this] {
    form->Label12->SetCaption("written before the failure");
    throw Exception("abc");
  });
  Click(form->Button2);
  Click(form->Button2);
  EXPECT_EQ(recorder.dialogs.size(), 2u);
  EXPECT_EQ(form->Label12->Caption(), "written before the failure");
  Type(form->Edit3, "still typing");
  EXPECT_EQ(form->Edit3->Text(), "still typing");
}

TEST_F(HandleException, RunningOutOfMemoryIsShownAsOutOfMemory) {
  FailOnClick([] { throw std::bad_alloc(); });
  Click(form->Button2);
  ASSERT_EQ(recorder.dialogs.size(), 1u);
  EXPECT_EQ(recorder.dialogs[0].text, "Out of memory." + kSentences);
}

TEST_F(HandleException, SilentForeignAndLateFailuresShowNothing) {
  struct Row {
    const char* what;
    std::function<void()> raise;
    std::function<void()> before;
  };
  const Row rows[] = {
      {"EAbort", [] { throw EAbort("quiet"); }, [] {}},
      {"foreign", [] { throw 42; }, [] {}},
      {"after Terminate", [] { throw Exception("late"); }, [] { Application->Terminate(); }},
      {"StopOnException", [] { throw Exception("stop"); }, [] { Application->StopOnException = true; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.before();
    FailOnClick(row.raise);
    Click(form->Button2);
    EXPECT_TRUE(recorder.dialogs.empty());
    EXPECT_FALSE(Application->HandlingException());
    Application->StopOnException = false;
    Application->Initialize();
  }
}

TEST_F(HandleException, StopOnExceptionEndsTheLoop) {
  Application->StopOnException = true;
  FailOnClick([] { throw Exception("stop"); });
  Click(form->Button2);
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(HandleException, OnExceptionAndTheHandlerListReplaceTheDialog) {
  std::vector<std::string> calls;
  Application->OnException = [&calls](const void* sender, const Exception& failure) {
    calls.push_back("OnException " + failure.Message() + (sender ? " sender" : " nil"));
  };
  FailOnClick([] { throw Exception("abc"); });
  Click(form->Button2);
  EXPECT_TRUE(recorder.dialogs.empty());
  EXPECT_EQ(calls, std::vector<std::string>{"OnException abc nil"});
}

}  // namespace
