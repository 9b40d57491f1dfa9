// What the keyboard and the clipboard do to the window: Return and keypad Enter on a button,
// Return in an edit box, pasting several lines into a single-line box, and the Qt object names
// that inspection tools and findChild see.

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "Fixtures.h"

namespace {

using Keyboard = MainWindowFixture;
using Paste = MainWindowFixture;
using ObjectNames = MainWindowFixture;

// Qt gives Return and the keypad's Enter different key codes, so each has its own row beside
// Space.
TEST_F(Keyboard, ReturnKeypadEnterAndSpaceOnAFocusedButtonClickIt) {
  struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Press presses[] = {
      {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, Qt::NoModifier}};
  SelectPage(2);
  for (const Press& press : presses) {
    SCOPED_TRACE(press.key);
    // The caption is reset so that "False" can only come from this round's click, not from the one
    // before.
    form->Label16->SetCaption("Label16");
    form->Button3->Widget()->setFocus();
    QTest::keyClick(form->Button3->Widget(), press.key, press.modifiers);
    EXPECT_EQ(form->Label16->Caption(), "False");
  }
}

// With 1 and 0 typed, each click on Button1 opens one error dialog, so the number of recorded
// dialogs is the number of clicks.
TEST_F(Keyboard, AHeldReturnClicksOnce) {
  DialogRecorder recorder;
  Type(form->Edit1, "1");
  Type(form->Edit2, "0");
  form->Button1->Widget()->setFocus();
  QWidget* button = form->Button1->Widget();
  QTest::sendKeyEvent(QTest::Press, button, Qt::Key_Return, QString("\r"), Qt::NoModifier);
  for (int repeat = 0; repeat < 3; ++repeat) {
    // The last argument marks the event as an auto-repeat, as a held key sends it;
    // QTest::sendKeyEvent has no parameter for that, so the event is built by hand.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString("\r"), true);
    QApplication::sendEvent(button, &repeated);
  }
  QTest::sendKeyEvent(QTest::Release, button, Qt::Key_Return, QString("\r"), Qt::NoModifier);
  EXPECT_EQ(recorder.dialogs.size(), 1u);
}

TEST_F(Keyboard, ReturnInAnEditBoxClicksNoButton) {
  // With 1 and 0 typed, a click on Button1 would open the division's error dialog.
  DialogRecorder recorder;
  Type(form->Edit1, "1");
  Type(form->Edit2, "0");
  for (TEdit* edit : {form->Edit1, form->Edit2}) {
    edit->Widget()->setFocus();
    QTest::keyClick(edit->Widget(), Qt::Key_Return);
    QTest::keyClick(edit->Widget(), Qt::Key_Enter, Qt::KeypadModifier);
  }
  EXPECT_TRUE(recorder.dialogs.empty());
  EXPECT_EQ(form->Edit2->Text(), "0");
  // A Qt dialog clicks its default button when Return is pressed elsewhere, so no button here may
  // be the default.
  for (TButton* button : {form->Button1, form->Button2, form->Button3})
    EXPECT_FALSE(static_cast<QPushButton*>(button->Widget())->isDefault());
}

// The text goes in at the cursor, cut at its first line break, be that \n, \r\n or a lone \r.
// "x\ny" pasted into "ab|cd" gives "abxcd"; a text that starts with a break, "\r\n42", adds
// nothing.
TEST_F(Paste, ASingleLineBoxTakesTheFirstLineOfAPastedText) {
  struct Row {
    const char* before;  // the box's text, the cursor at the "|"
    const char* pasted;
    const char* after;
  };
  const Row rows[] = {
      {"|", "42\n", "42"},
      {"|", "4\n2\r\n", "4"},
      {"|", "4\r2", "4"},
      {"|", "\r\n42", ""},
      {"ab|cd", "x\ny", "abxcd"},
      {"12|", "3", "123"},  // a single line goes in whole
      {"|", "Привет\nмир", "Привет"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pasted);
    const QString before = QString::fromUtf8(row.before);
    auto* box = static_cast<QLineEdit*>(form->Edit1->Widget());
    // indexOf counts UTF-16 units and erase counts bytes. They agree only while the text before
    // the "|" is ASCII, so keep it so in new rows.
    form->Edit1->SetText(before.toStdString().erase(before.indexOf(u'|'), 1));
    // This must follow SetText, because QLineEdit moves the cursor to the end when its text is
    // set.
    box->setCursorPosition(static_cast<int>(before.indexOf(u'|')));
    box->setFocus();
    QApplication::clipboard()->setText(QString::fromUtf8(row.pasted));
    QTest::keySequence(box, QKeySequence::Paste);
    EXPECT_EQ(form->Edit1->Text(), row.after);
  }
}

TEST_F(Paste, TypedTextIsUnchanged) {
  Type(form->Edit3, " a&b Привет  ");
  EXPECT_EQ(form->Edit3->Text(), " a&b Привет  ");
}

// "4\n2\r\n" leaves just 4 in Edit1, so the conversion gets past that box and the dialog quotes
// the "x" of Edit2.
TEST_F(Paste, TheQuoteOfAPastedNumberStaysOnOneLine) {
  DialogRecorder recorder;
  form->Edit1->Widget()->setFocus();
  QApplication::clipboard()->setText("4\n2\r\n");
  QTest::keySequence(form->Edit1->Widget(), QKeySequence::Paste);
  Type(form->Edit2, "x");
  Click(form->Button1);
  ASSERT_EQ(recorder.dialogs.size(), 1u);
  EXPECT_EQ(A, 4);
  // Only the text before the first carriage return is compared, which is the failure's own
  // sentence.
  EXPECT_EQ(recorder.dialogs[0].text.substr(0, recorder.dialogs[0].text.find('\r')), "\"x\" is an invalid integer.");
}

TEST_F(ObjectNames, EveryWidgetIsNamedAfterItsComponent) {
  EXPECT_EQ(form->Widget()->objectName(), "Form1");
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(form->Components(i));
    ASSERT_NE(control, nullptr);
    const QString name = QString::fromStdString(control->Name());
    SCOPED_TRACE(control->Name());
    EXPECT_EQ(control->Widget()->objectName(), name);
    // findChild searches all levels below the window, so controls inside the pages are found too.
    // A second widget of the same name could be returned in place of the component's own.
    EXPECT_EQ(form->Widget()->findChild<QWidget*>(name), control->Widget());
  }
}

}  // namespace
