// The Qt error dialog behind MessageBoxFunction: title, icon, text with CRs as line breaks, the
// buttons "&OK" then "Cancel", and what each way of closing it answers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "DialogSentences.h"
#include "ErrorDialog.h"
#include "MessageBox.h"

namespace {

const std::string kText = "abc." + kDialogTail;

QWidget* OpenDialog() { return QApplication::activeModalWidget(); }

// Runs QtMessageBox, acting on the dialog once it is open.
int Answer(const std::function<void(QWidget*)>& act) {
  QTimer::singleShot(0, [act] { act(OpenDialog()); });
  return QtMessageBox(kText, "vartypes", MB_OKCANCEL | MB_ICONERROR);
}

TEST(ErrorDialog, ShowsTheTextWithLineBreaksTheIconAndOkThenCancel) {
  ErrorDialog dialog(QString::fromStdString(kText), "vartypes", true, true);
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

TEST(ErrorDialog, AHugeMessageLeavesTheButtonsOnTheScreen) {
  const QString huge = "\"" + QString(1 << 20, u'7') + "\" is an invalid integer.";
  ErrorDialog dialog(huge, "vartypes", true, true);
  dialog.show();
  const QRect screen = dialog.screen()->availableGeometry();
  EXPECT_LE(dialog.width(), screen.width());
  EXPECT_LE(dialog.height(), screen.height());
  const QString shown = dialog.findChild<QPlainTextEdit*>("text")->toPlainText();
  EXPECT_TRUE(shown.startsWith("\"777")) << shown.size();
  EXPECT_TRUE(shown.endsWith("777\" is an invalid integer.")) << shown.size();
  EXPECT_LT(shown.size(), 2100);
}

TEST(ErrorDialog, OkAndEnterGoOnEverythingElseCancels) {
  const std::pair<const char*, std::function<void(QWidget*)>> rows[] = {
      {"OK", [](QWidget* d) { QTest::mouseClick(d->findChild<QPushButton*>("okButton"), Qt::LeftButton); }},
      {"Enter", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Return); }},
      {"Cancel", [](QWidget* d) { QTest::mouseClick(d->findChild<QPushButton*>("cancelButton"), Qt::LeftButton); }},
      {"Escape", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }},
      {"close", [](QWidget* d) { d->close(); }},
  };
  const int expected[] = {IDOK, IDOK, IDCANCEL, IDCANCEL, IDCANCEL};
  for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(Answer(rows[i].second), expected[i]) << rows[i].first;
}

TEST(ErrorDialog, IsApplicationModalWhileOpen) {
  Qt::WindowModality modality = Qt::NonModal;
  Answer([&modality](QWidget* d) {
    modality = d->windowModality();
    d->close();
  });
  EXPECT_EQ(modality, Qt::ApplicationModal);
}

}  // namespace
