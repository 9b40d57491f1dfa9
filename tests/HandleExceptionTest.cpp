// A failure reaches HandleException: the exact text, caption and flags of the dialog, the rules
// that keep a failure from being shown, and the handlers that replace the dialog. The rules are
// checked on an application made for each test, so no test depends on what another left behind;
// the path through a click in the real window is checked on Application.

#include <QTest>
#include <new>

#include "DialogSentences.h"
#include "Fixtures.h"
#include "MessageBox.h"
#include "TApplication.h"

namespace {

// What the stand-in for the program's halt throws, so that a test sees the program end.
struct Halted {
  int exitCode;
};

// What the program gives an application, for an executable at that path.
TApplicationHost HostAt(std::string executablePath) {
  return {std::move(executablePath), [](int exitCode) { throw Halted{exitCode}; }};
}

// An application as the program makes one, for an executable at /opt/a.b/demo.bin.
class ReportingApplication : public ::testing::Test {
 protected:
  void SetUp() override { application.Initialize(); }
  // Reports what raise() raises, as a delivery does: inside the catch, with no sender.
  void Report(const std::function<void()>& raise, const void* sender = nullptr) {
    try {
      raise();
    } catch (...) {
      application.HandleException(sender);
    }
  }

  TApplication application{nullptr, HostAt("/opt/a.b/demo.bin")};
  DialogRecorder recorder{&application};
};

TEST_F(ReportingApplication, ShowsTheFailuresMessageWithTheTwoSentencesUnderTheExecutablesName) {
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
    Report([message = message] { throw EConvertError(message); });
    ASSERT_FALSE(recorder.dialogs.empty());
    const RecordedDialog& dialog = recorder.dialogs.back();
    EXPECT_EQ(dialog.text, shown + kDialogTail);
    EXPECT_EQ(dialog.caption, "demo");
    EXPECT_EQ(dialog.flags, 17);
    EXPECT_EQ(dialog.idleLockCount, 1);
    EXPECT_TRUE(dialog.handlingException);
  }
  EXPECT_EQ(recorder.dialogs.size(), std::size(rows));
  EXPECT_EQ(application.IdleLockCount(), 0);
  EXPECT_FALSE(application.AppHandlingException());
}

TEST_F(ReportingApplication, ATitleThatIsSetIsTheCaption) {
  application.Title = "Variables";
  Report([] { throw Exception("abc"); });
  ASSERT_EQ(recorder.dialogs.size(), 1u);
  EXPECT_EQ(recorder.dialogs[0].caption, "Variables");
}

TEST_F(ReportingApplication, RunningOutOfMemoryIsShownAsOutOfMemory) {
  Report([] { throw std::bad_alloc(); });
  ASSERT_EQ(recorder.dialogs.size(), 1u);
  EXPECT_EQ(recorder.dialogs[0].text, "Out of memory." + kDialogTail);
}

TEST_F(ReportingApplication, CancelEndsTheProgramWithZero) {
  MessageBoxFunction = [](const std::string&, const std::string&, int) { return IDCANCEL; };
  try {
    Report([] { throw Exception("abc"); });
    FAIL() << "the program went on after Cancel";
  } catch (const Halted& halted) {
    EXPECT_EQ(halted.exitCode, 0);
  }
  EXPECT_EQ(application.IdleLockCount(), 0);
}

TEST_F(ReportingApplication, AFailureWhileOneIsReportedEndsTheProgramWithZero) {
  // The dialog itself fails; handed over again, as a delivery does, the new failure ends it.
  MessageBoxFunction = [](const std::string&, const std::string&, int) -> int { throw Exception("dialog broke"); };
  try {
    try {
      Report([] { throw Exception("abc"); });
    } catch (...) {
      application.HandleException(nullptr);
    }
    FAIL() << "the program went on after a second failure";
  } catch (const Halted& halted) {
    EXPECT_EQ(halted.exitCode, 0);
  }
}

TEST(ReportingApplicationRules, SilentForeignAndLateFailuresShowNothing) {
  struct Row {
    const char* what;
    std::function<void()> raise;
    std::function<void(TApplication&)> before;
  };
  const Row rows[] = {
      {"EAbort", [] { throw EAbort("quiet"); }, [](TApplication&) {}},
      {"foreign", [] { throw 42; }, [](TApplication&) {}},
      {"after Terminate", [] { throw Exception("late"); }, [](TApplication& app) { app.Terminate(); }},
      {"StopOnException", [] { throw Exception("stop"); }, [](TApplication& app) { app.StopOnException = true; }},
      {"before Initialize", [] { throw Exception("early"); }, [](TApplication&) {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TApplication application(nullptr, HostAt("/usr/bin/vartypes"));
    if (std::string_view(row.what) != "before Initialize") application.Initialize();
    DialogRecorder recorder(&application);
    row.before(application);
    try {
      row.raise();
    } catch (...) {
      application.HandleException(nullptr);
    }
    EXPECT_TRUE(recorder.dialogs.empty());
    EXPECT_FALSE(application.AppHandlingException());
  }
}

TEST_F(ReportingApplication, StopOnExceptionEndsTheLoop) {
  application.StopOnException = true;
  Report([] { throw Exception("stop"); });
  EXPECT_TRUE(application.Terminated());
}

// OnException and the added handlers, each recording its call as "<name> <message> <sender>".
TEST(ReportingApplicationRules, OnExceptionThenTheAddedHandlersLastAddedFirstReplaceTheDialog) {
  struct Row {
    const char* what;
    bool withOnException;
    int addedHandlers;
    std::vector<std::string> calls;
  };
  const Row rows[] = {
      {"OnException alone", true, 0, {"OnException abc app"}},
      {"one added handler alone", false, 1, {"handler1 abc app"}},
      {"three added handlers", false, 3, {"handler3 abc app", "handler2 abc app", "handler1 abc app"}},
      {"OnException and two handlers", true, 2, {"OnException abc app", "handler2 abc app", "handler1 abc app"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TApplication application(nullptr, HostAt("/usr/bin/vartypes"));
    application.Initialize();
    DialogRecorder recorder(&application);
    std::vector<std::string> calls;
    const auto recordAs = [&calls, &application](std::string name) {
      return [&calls, &application, name](const void* sender, const Exception& failure) {
        calls.push_back(name + " " + failure.Message() + (sender == &application ? " app" : " other"));
      };
    };
    if (row.withOnException) application.OnException = recordAs("OnException");
    for (int i = 1; i <= row.addedHandlers; ++i)
      application.AddOnExceptionHandler(recordAs("handler" + std::to_string(i)));
    try {
      throw Exception("abc");
    } catch (...) {
      application.HandleException(&application);  // as the loop's guard reports
    }
    EXPECT_TRUE(recorder.dialogs.empty());
    EXPECT_EQ(calls, row.calls);
  }
}

// Through a click in the real window: the failure leaves the handler, the dialog is shown, and
// after OK the window goes on as the handler left it.
class FailingClick : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    SelectPage(1);
  }
  DialogRecorder recorder;
};

TEST_F(FailingClick, AfterOkTheWindowGoesOnAsTheHandlerLeftIt) {
  form->Button2->OnClick = [this](TObject*) {
    form->Label12->SetCaption("written before the failure");
    throw Exception("abc");
  };
  Click(form->Button2);
  Click(form->Button2);
  ASSERT_EQ(recorder.dialogs.size(), 2u);
  EXPECT_EQ(recorder.dialogs[1].text, "abc." + kDialogTail);
  EXPECT_EQ(recorder.dialogs[1].idleLockCount, 1);
  EXPECT_EQ(form->Label12->Caption(), "written before the failure");
  Type(form->Edit3, "still typing");
  EXPECT_EQ(form->Edit3->Text(), "still typing");
  EXPECT_FALSE(Application->AppHandlingException());
}

}  // namespace
