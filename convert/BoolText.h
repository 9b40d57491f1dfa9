#pragma once
// The text of a Boolean: BoolToStr(false, true) -> "False"; BoolToStr(true, false) -> "-1".

#include <string>
#include <vector>

// Start empty; the first call with words chosen gives each empty list its default word.
extern std::vector<std::string> TrueBoolStrs;
extern std::vector<std::string> FalseBoolStrs;

std::string BoolToStr(bool value, bool useBoolStrs);
