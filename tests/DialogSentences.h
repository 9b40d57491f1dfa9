#pragma once
// The two sentences that close every error dialog, written once for all the tests (the
// real-window tests read them from this file too).

#include <string>

inline const std::string kOkSentence = "Press OK to ignore and risk data corruption.";
inline const std::string kCancelSentence = "Press Cancel to kill the program.";

// What follows the message in the dialog's text: CR CR, then the sentences with one CR between.
inline const std::string kDialogTail = "\r\r" + kOkSentence + "\r" + kCancelSentence;
// The same as the dialog shows it, each CR a line break.
inline const std::string kShownDialogTail = "\n\n" + kOkSentence + "\n" + kCancelSentence;
