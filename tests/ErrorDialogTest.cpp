// The Qt error dialog behind MessageBoxFunction: title, icon, text with CRs as line breaks, the
// buttons "&OK" then "Cancel", and what each way of closing it answers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "DialogSentences.h"
#include "ErrorDialog.h"
#include "Fixtures.h"
#include "MessageBox.h"

namespace {

// Checks the error dialog in two ways. Some tests construct ErrorDialog, show it and inspect its
// children, found by object names such as "text" and "okButton", so renaming those breaks the
// tests. The others go through Answer, which runs the blocking QtMessageBox and lets a callback
// look at the open dialog and close it.
const std::string kText = "abc." + kDialogTail;

QWidget* OpenDialog() { return QApplication::activeModalWidget(); }

// Runs QtMessageBox, acting on the dialog once it is open.
int Answer(const std::function<void(QWidget*)>& act) {
  // Must be queued before the call below, which returns only once the dialog is closed; the timer
  // fires in the dialog's own event loop. The callback has to close the dialog, or Answer never
  // returns.
  QTimer::singleShot(0, [act] { act(OpenDialog()); });
  return QtMessageBox(kText, "vartypes", MB_OKCANCEL | MB_ICONERROR);
}

TEST(ErrorDialog, ShowsTheTextWithLineBreaksTheIconAndOkThenCancel) {
  ErrorDialog dialog(QString::fromStdString(kText), "vartypes", true, true);
  // Showing the dialog lays out its children; the comparison of the buttons' x positions below
  // relies on that.
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "vartypes");
  EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("text")->toPlainText().toStdString(), "abc." + kShownDialogTail);
  EXPECT_FALSE(dialog.findChild<QLabel*>("icon")->pixmap().isNull());
  auto* ok = dialog.findChild<QPushButton*>("okButton");
  auto* cancel = dialog.findChild<QPushButton*>("cancelButton");
  EXPECT_EQ(ok->text(), "&OK");
  EXPECT_EQ(cancel->text(), "Cancel");
  EXPECT_LT(ok->x(), cancel->x());
  EXPECT_TRUE(ok->isDefault());
}

// Whether every character of the shown text lies inside the text box: nothing is scrolled away
// and the last line is drawn whole.
bool ShowsItsWholeText(QPlainTextEdit* text) {
  QTextCursor start(text->document());
  QTextCursor end(text->document());
  end.movePosition(QTextCursor::End);
  const QRect viewport = text->viewport()->rect();
  // A scroll range of 0 means there is nothing to scroll to. The cursor rectangles are in viewport
  // coordinates, and the one at the end also catches a last line cut off at the edge.
  return text->verticalScrollBar()->maximum() == 0 && viewport.contains(text->cursorRect(start)) &&
         viewport.contains(text->cursorRect(end));
}

// Whether no surrogate of the text stands without its other half.
bool PairsEverySurrogate(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A low half met here has no partner, since the line below steps over the low half of each
    // good pair.
    if (text[i].isLowSurrogate()) return false;
    // The bounds test comes before ++i, so a high half at the very end returns false without
    // reading past the text.
    if (text[i].isHighSurrogate() && !(i + 1 < text.size() && text[++i].isLowSurrogate())) return false;
  }
  return true;
}

TEST(ErrorDialog, TheTextWithItsClosingLinesAndTheButtonsAreShownWholeAtEveryLength) {
  // One character but two UTF-16 units, so 30000 of them make 60000 units. A leading "x" moves
  // each pair to an odd index, so a cut at any fixed place splits a pair in one of the two rows.
  const QString smile = QString::fromUtf8("\U0001F600");
  struct Row {
    const char* what;
    QString message;
  };
  const Row rows[] = {
      {"empty", ""},
      {"short", "abc."},
      {"2000 letters", QString(2000, u'7')},
      {"2001 letters", QString(2001, u'7')},
      {"one word of 20000 letters", QString(20000, u'7')},
      {"20000 letters in words", QString("word ").repeated(4000)},
      {"one word of 1 MiB", QString(1 << 20, u'7')},
      {"many short lines", QString("ab\r").repeated(50000)},
      {"1 MiB of short lines", QString("a\r").repeated(1 << 19)},
      {"lines of 3000 letters", (QString(3000, u'7') + "\r").repeated(40)},
      {"pairs cut at an odd place", "x" + smile.repeated(30000)},
      {"pairs cut at an even place", smile.repeated(30000)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ErrorDialog dialog(row.message + QString::fromStdString(kDialogTail), "vartypes", true, true);
    dialog.show();
    auto* text = dialog.findChild<QPlainTextEdit*>("text");
    const QString shown = text->toPlainText();
    EXPECT_TRUE(shown.endsWith(QString::fromStdString(kShownDialogTail)));
    // Compares at most 20 units, and only up to the first CR, because the dialog shows a line
    // break there: "ab\rab\r" is checked by "ab" alone.
    EXPECT_TRUE(shown.startsWith(row.message.section(u'\r', 0, 0).left(20)));
    EXPECT_TRUE(PairsEverySurrogate(shown));
    EXPECT_TRUE(ShowsItsWholeText(text)) << shown.size() << " characters shown in " << text->height() << " px";
    // The available geometry leaves out panels and docks, and the frame geometry includes the
    // title bar and borders.
    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << dialog.width() << " x " << dialog.height();
    for (auto* button : dialog.findChildren<QPushButton*>())
      EXPECT_TRUE(dialog.rect().contains(button->geometry())) << button->text().toStdString();
    // Only "" and "abc." are this short. They must appear in full, while for longer messages just
    // the start and the closing lines are required.
    if (row.message.size() < 1000) {
      EXPECT_EQ(shown, row.message + QString::fromStdString(kShownDialogTail));
    }
  }
}

TEST(ErrorDialog, OkAndEnterGoOnEverythingElseCancels) {
  // Enter and Escape are sent to the dialog itself, not to a button, so they test its default
  // button and its own key handling.
  const std::pair<const char*, std::function<void(QWidget*)>> rows[] = {
      {"OK", [](QWidget* d) { QTest::mouseClick(d->findChild<QPushButton*>("okButton"), Qt::LeftButton); }},
      {"Enter", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Return); }},
      {"Cancel", [](QWidget* d) { QTest::mouseClick(d->findChild<QPushButton*>("cancelButton"), Qt::LeftButton); }},
      {"Escape", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }},
      {"close", [](QWidget* d) { d->close(); }},
  };
  // Matched to the rows above by index, so a new row needs its answer at the same place here.
  const int expected[] = {IDOK, IDOK, IDCANCEL, IDCANCEL, IDCANCEL};
  for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(Answer(rows[i].second), expected[i]) << rows[i].first;
}

TEST(ErrorDialog, IsApplicationModalWhileOpen) {
  // Starts as a value the test rejects, so it fails if the callback never runs.
  Qt::WindowModality modality = Qt::NonModal;
  Answer([&modality](QWidget* d) {
    modality = d->windowModality();
    d->close();
  });
  EXPECT_EQ(modality, Qt::ApplicationModal);
}

// Over the real window: the dialog belongs to it, so the window manager keeps it in front.
class ErrorDialogOverTheWindow : public MainWindowFixture {};

TEST_F(ErrorDialogOverTheWindow, BelongsToTheActiveWindowAndCannotBeMinimisedOrMaximised) {
  const QWidget* owner = nullptr;
  const QWindow* transientParent = nullptr;
  Qt::WindowFlags flags;
  // Everything is read while the dialog is open, as its window handle exists only once the native
  // window has been created.
  Answer([&](QWidget* d) {
    owner = d->parentWidget();
    transientParent = d->windowHandle()->transientParent();
    flags = d->windowFlags();
    d->close();
  });
  EXPECT_EQ(owner, form->Widget());
  EXPECT_EQ(transientParent, form->Widget()->windowHandle());
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  // Tests both bits at once: either button hint alone makes the result nonzero and fails the
  // check.
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

}  // namespace
