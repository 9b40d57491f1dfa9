#include "MessageBox.h"

#include <QApplication>

#include "ErrorDialog.h"

TMessageBoxFunction MessageBoxFunction;

int QtMessageBox(const std::string& text, const std::string& caption, int flags) {
  const bool withCancel = (flags & 0x0F) == MB_OKCANCEL;
  ErrorDialog dialog(QString::fromStdString(text), QString::fromStdString(caption), withCancel,
                     (flags & 0xF0) == MB_ICONERROR);
  // In front of the window the user was working in, without being its child: the dialog must
  // not go down with that window when Cancel ends the program from inside its own modal loop.
  if (const QWidget* active = QApplication::activeWindow()) {
    dialog.adjustSize();
    dialog.move(active->frameGeometry().center() - dialog.rect().center());
  }
  const bool accepted = dialog.exec() == QDialog::Accepted;
  return accepted || !withCancel ? IDOK : IDCANCEL;  // with OK alone, closing it is OK too
}
