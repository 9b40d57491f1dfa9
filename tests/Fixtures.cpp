/*
 * Builds and shows a new form for each test and drives it with simulated key and mouse events sent
 * to its Qt widgets. If the window never becomes active, SetUp fails and the test's body is
 * skipped. A recorder stands in for the message box while it lives.
 */
#include "Fixtures.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "MessageBox.h"
#include "TApplication.h"

void MainWindowFixture::SetUp() {
  form = new TForm1(Application);
  form->LoadFromDescription();
  form->Show();
  form->Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
}

void MainWindowFixture::TearDown() { delete form; }

void MainWindowFixture::Type(TEdit* edit, const QString& text) {
  edit->Widget()->setFocus();
  // Key by key as a keyboard types it; QTest::keyClicks knows only ASCII keys.
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, edit->Widget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void MainWindowFixture::Click(TButton* button) { QTest::mouseClick(button->Widget(), Qt::LeftButton); }

void MainWindowFixture::SelectPage(int index) {
  QTabBar* tabs = static_cast<QTabWidget*>(form->PageControl1->Widget())->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

DialogRecorder::DialogRecorder(const TApplication* reporting) {
  MessageBoxFunction = [this, reporting](const std::string& text, const std::string& caption, int flags) {
    // Application is read at each call, not when the recorder is made.
    const TApplication& application = reporting ? *reporting : *Application;
    dialogs.push_back({text, caption, flags, application.IdleLockCount(), application.AppHandlingException()});
    return IDOK;
  };
}

// Puts back QtMessageBox, not the function found before, so recorders must not be nested.
DialogRecorder::~DialogRecorder() { MessageBoxFunction = QtMessageBox; }
