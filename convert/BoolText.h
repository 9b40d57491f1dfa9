#pragma once
// The text of a Boolean, as words or as digits. The words are fixed English texts, not the locale's.
//   BoolToStr(false, true) -> "False"    BoolToStr(true, true)  -> "True"
//   BoolToStr(true, false) -> "-1"       BoolToStr(false, false) -> "0"

#include <string>
#include <vector>

// Start empty; the first call with words chosen gives each empty list its default word. Only the
// first entry of each is read, and a list that already has entries is used as it stands.
extern std::vector<std::string> TrueBoolStrs;
extern std::vector<std::string> FalseBoolStrs;

// Gives TrueBoolStrs the single entry "True" if it is empty, then, independently, FalseBoolStrs
// the single entry "False" if it is empty.
void CheckStrs();

// useBoolStrs: true for the words of the lists above, false for "-1" / "0" (the lists are then
// neither read nor filled).
std::string BoolToStr(bool value, bool useBoolStrs);
