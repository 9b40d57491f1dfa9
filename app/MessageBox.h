#pragma once
// The message-box function the error dialog is shown through: a seam that tests replace to
// answer and to see the exact bytes.
//   MessageBoxFunction(text, caption, MB_OKCANCEL | MB_ICONERROR) -> IDOK or IDCANCEL
// The installed one (QtMessageBox) shows a modal ErrorDialog that belongs to the active window,
// or to the main window when none is active.

#include <functional>
#include <string>

constexpr int MB_OK = 0;
constexpr int MB_OKCANCEL = 1;
constexpr int MB_ICONERROR = 16;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

using TMessageBoxFunction = std::function<int(const std::string& text, const std::string& caption, int flags)>;

extern TMessageBoxFunction MessageBoxFunction;

// text and caption are UTF-8; each CR of the text is shown as a line break. Buttons: "&OK", and
// "Cancel" after it when flags ask for MB_OKCANCEL; the error icon when they ask for MB_ICONERROR.
int QtMessageBox(const std::string& text, const std::string& caption, int flags);
