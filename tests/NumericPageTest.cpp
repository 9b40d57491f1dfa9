// The numeric page: Edit1 divided by Edit2, shown rounded in Label6, as a single in Label7 and as
// a double in Label8. Bad text and zero divisors reach the error dialog with nothing shown. Each
// result explains itself in its tooltip, and its text can be selected and copied.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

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

  // The tooltips of Label6, Label7 and Label8, each checked to be its accessible description too.
  std::vector<std::string> Hints() {
    std::vector<std::string> hints;
    for (TLabel* label : {form->Label6, form->Label7, form->Label8}) {
      const QString tip = label->Widget()->toolTip();
      EXPECT_EQ(tip.toStdString(), label->Hint());
      EXPECT_EQ(QAccessible::queryAccessibleInterface(label->Widget())->text(QAccessible::Description), tip);
      hints.push_back(label->Hint());
    }
    return hints;
  }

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

TEST_F(NumericPage, EachResultExplainsItsTextInItsTooltip) {
  EXPECT_EQ(Hints(), std::vector<std::string>(3, ""));  // nothing to explain yet
  Divide("1", "3");
  const std::vector<std::string> third = Hints();
  const std::string exact = "Exact quotient: 1 / 3 = 1/3 = 0.(3)\n";
  EXPECT_EQ(third[0], exact +
                          "Extended quotient: 0x3FFDAAAAAAAAAAAAAAAB\n"
                          "Rounded to an integer, ties to even: 0\n"
                          "Kept in 32 bits: 0");
  EXPECT_EQ(third[1], exact +
                          "Single (binary32): 0x3EAAAAAB\n"
                          "Sign 0, biased exponent 125 (0x7D), fraction 0x2AAAAB\n"
                          "Exact value: 0.3333333432674407958984375\n"
                          "Minus the exact quotient: +1/100663296 = +0.0000000099341074625651041(6)");
  EXPECT_EQ(third[2],
            exact +
                "Double (binary64): 0x3FD5555555555555\n"
                "Sign 0, biased exponent 1021 (0x3FD), fraction 0x5555555555555\n"
                "Exact value: 0.333333333333333314829616256247390992939472198486328125\n"
                "Minus the exact quotient: -1/54043195528445952 = -0.000000000000000018503717077085942340...\n"
                "No double rounding: the exact quotient rounded once gives the same double");

  // A failure at any step leaves the explanation of what the labels still show, although A and B
  // may have changed.
  Divide("1", "0");
  Divide("7", "abc");
  EXPECT_EQ(recorder.dialogs.size(), 2u);
  EXPECT_EQ(Hints(), third);

  Divide("1450272376", "1266607218");
  const std::vector<std::string> twice = Hints();
  EXPECT_TRUE(twice[2].ends_with(
      "\nDouble rounding: the exact quotient rounded once gives 0x3FF251F168418313; rounded first to extended "
      "(0x3FFF928F8B420C189C00) and then to a double it gives 0x3FF251F168418314"))
      << twice[2];
}

class ResultSelection : public NumericPage {
 protected:
  // Presses the left button at fromX, halfway down the label, moves to toX and releases it there.
  void Drag(TLabel* label, int fromX, int toX) {
    const int y = label->Height() / 2;
    QTest::mousePress(label->Widget(), Qt::LeftButton, {}, QPoint(fromX, y));
    QTest::mouseMove(label->Widget(), QPoint(toX, y));
    QTest::mouseRelease(label->Widget(), Qt::LeftButton, {}, QPoint(toX, y));
  }
  int AdvanceOf(TLabel* label, const char* text) {
    return QFontMetrics(label->Widget()->font()).horizontalAdvance(QString::fromUtf8(text));
  }
  std::string Clipboard() { return QApplication::clipboard()->text().toStdString(); }
};

TEST_F(ResultSelection, TheMouseSelectsAndCtrlCCopies) {
  Divide("22", "7");
  TLabel* label = form->Label8;
  QApplication::clipboard()->setText("before");
  Drag(label, 0, AdvanceOf(label, "3.14"));
  EXPECT_TRUE(label->Widget()->hasFocus());
  EXPECT_EQ(label->SelectedText(), "3.14");
  QTest::keyClick(label->Widget(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), "3.14");
  // The selection is shown highlighted, and only the selection.
  const QImage shown = label->Widget()->grab().toImage();
  const QColor highlight = label->Widget()->palette().color(QPalette::Highlight);
  EXPECT_EQ(shown.pixelColor(1, 0), highlight);
  EXPECT_EQ(shown.pixelColor(AdvanceOf(label, "3.14") - 1, label->Height() - 1), highlight);
  EXPECT_NE(shown.pixelColor(AdvanceOf(label, "3.14") + 1, 0), highlight);

  // Backwards from the end, then the whole text by a double click.
  Drag(label, label->Width(), AdvanceOf(label, "3.1428571428571"));
  EXPECT_EQ(label->SelectedText(), "4");
  QTest::mouseDClick(label->Widget(), Qt::LeftButton, {}, QPoint(2, label->Height() / 2));
  EXPECT_EQ(label->SelectedText(), "3.14285714285714");
  QTest::keyClick(label->Widget(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), "3.14285714285714");

  // A new result clears the selection; a click alone selects nothing and copies nothing.
  Divide("1", "3");
  EXPECT_EQ(label->SelectedText(), "");
  Drag(label, 5, 5);
  QTest::keyClick(label->Widget(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), "3.14285714285714");
}

TEST_F(ResultSelection, TheContextMenuCopiesTheSelection) {
  Divide("10", "4");
  TLabel* label = form->Label7;
  QApplication::clipboard()->setText("before");
  QTest::keyClick(label->Widget(), Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(label->SelectedText(), "2.5");
  std::vector<std::string> offered;
  QTimer::singleShot(0, [&offered] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) offered.push_back(action->text().toStdString());
    menu->actions().at(0)->trigger();
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), label->Widget()->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(label->Widget(), &event);
  EXPECT_EQ(offered, (std::vector<std::string>{"&Copy", "Select &All"}));
  EXPECT_EQ(Clipboard(), "2.5");
}

TEST_F(ResultSelection, OtherLabelsSelectNothing) {
  TLabel* label = form->Label3;
  Drag(label, 0, label->Width());
  EXPECT_EQ(label->SelectedText(), "");
  EXPECT_FALSE(label->Widget()->hasFocus());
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
  // The exact values of the explanation keep their point.
  EXPECT_NE(form->Label7->Hint().find("Exact value: 2.5\n"), std::string::npos);
}

}  // namespace
