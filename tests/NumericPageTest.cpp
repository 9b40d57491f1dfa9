// The numeric page: Edit1 divided by Edit2, shown rounded in Label6, as a single in Label7 and as
// a double in Label8. Bad text and zero divisors reach the error dialog with nothing shown.

#include <cstdlib>

#include "DialogSentences.h"
#include "Fixtures.h"
#include "FormatSettings.h"
#include "LocaleSettings.h"

namespace {

class NumericPage : public MainWindowFixture {
 protected:
  // Types both operands into emptied boxes and clicks Button1.
  void Divide(const char* dividend, const char* divisor) {
    form->Edit1->SetText("");
    form->Edit2->SetText("");
    Type(form->Edit1, QString::fromUtf8(dividend));
    Type(form->Edit2, QString::fromUtf8(divisor));
    Click(form->Button1);
  }
  void ExpectLabels(const char* rounded, const char* single, const char* dbl) {
    EXPECT_EQ(form->Label6->Caption(), rounded);
    EXPECT_EQ(form->Label7->Caption(), single);
    EXPECT_EQ(form->Label8->Caption(), dbl);
  }
  void ExpectStartLabels() { ExpectLabels("Label6", "Label7", "Label8"); }

  DialogRecorder recorder;
};

struct DivisionRow {
  const char* dividend;
  const char* divisor;
  const char* rounded;
  const char* single;
  const char* dbl;
};

TEST_F(NumericPage, ShowsTheQuotientInThreeTypes) {
  const DivisionRow rows[] = {
      {"1", "3", "0", "0.3333333433", "0.33333333333333"},
      {"10", "4", "2", "2.5", "2.5"},
      {"-7", "2", "-4", "-3.5", "-3.5"},
      {"22", "7", "3", "3.142857075", "3.14285714285714"},
      {"0", "5", "0", "0", "0"},
      {"0", "-5", "0", "-0", "-0"},
      {"9999999", "1", "9999999", "09999999", "9999999"},
      {"2147483647", "1", "2147483647", "2147483648", "2147483647"},
      {"-2147483648", "-1", "-2147483648", "2147483648", "2147483648"},
      {"1", "100000", "0", "0.999999975E-5", "0.00001"},
      // Other notations the integer parser accepts are used with their value.
      {"$FF", "+3", "85", "85", "85"},
      {" 42", "0x10", "3", "2.625", "2.625"},
      {"+7", "%10", "4", "3.5", "3.5"},
      // Label6 rounds halves to the even neighbour.
      {"5", "2", "2", "2.5", "2.5"},
      {"7", "2", "4", "3.5", "3.5"},
      {"-5", "2", "-2", "-2.5", "-2.5"},
      {"1", "2", "0", "0.5", "0.5"},
      {"3", "2", "2", "1.5", "1.5"},
      {"2", "3", "1", "0.6666666865", "0.66666666666666"},
  };
  for (const DivisionRow& row : rows) {
    SCOPED_TRACE(std::string(row.dividend) + " / " + row.divisor);
    Divide(row.dividend, row.divisor);
    ExpectLabels(row.rounded, row.single, row.dbl);
  }
  EXPECT_TRUE(recorder.dialogs.empty());
}

// Where a click fails, which globals it had already written, and what the dialog said.
struct FailureRow {
  const char* dividend;
  const char* divisor;
  const char* message;
  std::int32_t a, b;  // A and B after the failure
};

TEST_F(NumericPage, FailuresShowTheDialogAndChangeNoLabel) {
  const FailureRow rows[] = {
      {"", "3", "\"\" is an invalid integer.", -1, -1},
      {"7", "abc", "\"abc\" is an invalid integer.", 7, -1},
      {"1", "0", "Division by zero.", 1, 0},
      {"-1", "0", "Division by zero.", -1, 0},
      {"0", "0", "Invalid floating point operation.", 0, 0},
  };
  for (const FailureRow& row : rows) {
    SCOPED_TRACE(std::string(row.dividend) + " / " + row.divisor);
    A = B = C = -1;
    D = -1;
    E = -1;
    recorder.dialogs.clear();
    Divide(row.dividend, row.divisor);

    ASSERT_EQ(recorder.dialogs.size(), 1u);
    EXPECT_EQ(recorder.dialogs[0].text, std::string(row.message) + kDialogTail);
    EXPECT_EQ(recorder.dialogs[0].flags, 17);
    EXPECT_EQ(A, row.a);
    EXPECT_EQ(B, row.b);
    EXPECT_EQ(C, -1);
    EXPECT_EQ(D, -1.0f);
    EXPECT_EQ(E, -1.0);
    ExpectStartLabels();

    // After OK the page computes afresh, the environment clean again.
    Divide("6", "3");
    ExpectLabels("2", "2", "2");
    form->Label6->SetCaption("Label6");
    form->Label7->SetCaption("Label7");
    form->Label8->SetCaption("Label8");
  }
}

TEST_F(NumericPage, AFailureKeepsWhatTheLastSuccessShowed) {
  Divide("10", "4");
  Divide("1", "0");
  ASSERT_EQ(recorder.dialogs.size(), 1u);
  ExpectLabels("2", "2.5", "2.5");
}

TEST_F(NumericPage, AClickAtStartFailsOnTheEmptyFirstBox) {
  Click(form->Button1);
  ASSERT_EQ(recorder.dialogs.size(), 1u);
  EXPECT_EQ(recorder.dialogs[0].text, std::string("\"\" is an invalid integer.") + kDialogTail);
  ExpectStartLabels();
}

// The decimal separator comes from the user's locale, read once at start-up.
TEST_F(NumericPage, WritesTheLocalesDecimalComma) {
  const char* previous = std::getenv("LC_ALL");
  const std::string saved = previous ? previous : "";
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  InitInternational();
  const char separator = DefaultFormatSettings.DecimalSeparator;
  if (previous)
    setenv("LC_ALL", saved.c_str(), 1);
  else
    unsetenv("LC_ALL");

  if (separator != ',') {
    InitInternational();
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true") FAIL() << "the locale ru_RU.UTF-8 is missing";
    GTEST_SKIP() << "the locale ru_RU.UTF-8 is not installed";
  }
  Divide("10", "4");
  InitInternational();
  ExpectLabels("2", "2,5", "2,5");
}

}  // namespace
