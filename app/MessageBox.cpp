#include "MessageBox.h"

#include "ErrorDialog.h"

TMessageBoxFunction MessageBoxFunction;

int QtMessageBox(const std::string& text, const std::string& caption, int flags) {
  const bool withCancel = (flags & 0x0F) == MB_OKCANCEL;
  ErrorDialog dialog(QString::fromStdString(text), QString::fromStdString(caption), withCancel,
                     (flags & 0xF0) == MB_ICONERROR);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  return accepted || !withCancel ? IDOK : IDCANCEL;  // with OK alone, closing it is OK too
}
