/*
 * Turns a Boolean into text, filling empty word lists before front() is called, which must not
 * meet an empty list.
 */
#include "BoolText.h"

std::vector<std::string> TrueBoolStrs;
std::vector<std::string> FalseBoolStrs;

void CheckStrs() {
  if (TrueBoolStrs.empty()) TrueBoolStrs = {"True"};
  if (FalseBoolStrs.empty()) FalseBoolStrs = {"False"};
}

std::string BoolToStr(bool value, bool useBoolStrs) {
  if (!useBoolStrs) return value ? "-1" : "0";
  CheckStrs();
  return value ? TrueBoolStrs.front() : FalseBoolStrs.front();
}
