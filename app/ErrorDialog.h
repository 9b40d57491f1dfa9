#pragma once
// The modal dialog of a failure: the caption as its title (an empty one stays empty), the error
// icon (named "Error" for screen readers), the text with each CR shown as a line break, and the
// buttons "&OK" then "Cancel" in that order on every desktop (laid out here, since Qt's button
// boxes reorder them per platform). OK is the default button; Escape, the close button and
// Alt+F4 count as Cancel (rejected). Its title bar offers no minimise or maximise button.
//
// The text box is as high as its text, so the text is never scrolled: a huge message is shown
// cut, so that the text, with its closing lines, and the buttons always fit on the screen. A
// line longer than 2000 characters keeps its two ends around " … ", a text of more than 24 lines
// its first and last lines around a line "…", and both are cut further while the text would be
// higher than half the screen. No cut splits a surrogate pair.
//   "abc.\r\rPress OK ...\rPress Cancel ..." -> shown whole, "abc.\n\nPress OK ...\nPress Cancel ..."
//   a 1 MiB line, then the sentences        -> its two ends around " … ", then the sentences whole
//
// Screen readers meet it as an alert (AT-SPI role "alert"), and read its text as a label named by
// the text as shown. Children by object name: "icon", "text", "okButton", "cancelButton".

#include <QDialog>
#include <QString>

class ErrorDialog : public QDialog {
 public:
  // parent: the window the dialog belongs to, kept behind it by the window manager.
  ErrorDialog(const QString& text, const QString& caption, bool withCancel, bool withErrorIcon,
              QWidget* parent = nullptr);
};
