#include "MessageBox.h"

#include <QApplication>
#include <QPointer>

#include "ErrorDialog.h"
#include "TCustomApplication.h"
#include "TForm.h"

TMessageBoxFunction MessageBoxFunction;

namespace {

// The window the dialog belongs to: the one the user was working in, else the main window once
// it exists. The window manager keeps the dialog in front of it.
QWidget* OwnerWindow() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  const TCustomApplication* application = TCustomApplication::Instance();
  return application && application->MainForm() ? application->MainForm()->Widget() : nullptr;
}

}  // namespace

int QtMessageBox(const std::string& text, const std::string& caption, int flags) {
  const bool withCancel = (flags & 0x0F) == MB_OKCANCEL;
  // Made on the heap as a child of its window: should the window go first (the program ending
  // from inside the dialog's own loop), it takes the dialog with it, and exec() then reports
  // the dialog as rejected.
  QPointer<ErrorDialog> dialog = new ErrorDialog(QString::fromStdString(text), QString::fromStdString(caption),
                                                 withCancel, (flags & 0xF0) == MB_ICONERROR, OwnerWindow());
  const bool accepted = dialog->exec() == QDialog::Accepted;
  delete dialog.data();
  return accepted || !withCancel ? IDOK : IDCANCEL;  // with OK alone, closing it is OK too
}
