#pragma once
// The modal dialog of a failure: the caption as its title, the error icon, the text with each CR
// shown as a line break (a line longer than 2000 characters is shown with an ellipsis for its
// middle, and the text scrolls when it is larger than a good part of the screen), and the buttons "&OK" then "Cancel" in that order on every desktop
// (laid out here, since Qt's button boxes reorder them per platform). OK is the default button;
// Escape, the close button and Alt+F4 count as Cancel (rejected).
// Screen readers read the text as a label (AT-SPI role "label") named by the text as shown.
// Children by object name: "icon", "text", "okButton", "cancelButton".

#include <QDialog>
#include <QString>

class ErrorDialog : public QDialog {
 public:
  ErrorDialog(const QString& text, const QString& caption, bool withCancel, bool withErrorIcon,
              QWidget* parent = nullptr);
};
