#pragma once
// 32-bit integers to and from text, by a fixed syntax that does not depend on the locale.
//
// Accepted: blanks (space and tab only), at most one sign, an optional base prefix ($ x X 0x 0X
// for 16, % for 2, & for 8), then digits up to the end of the text or up to a NUL byte.
// Decimal text must lie in -2147483648..2147483647; binary, octal and hexadecimal text may be any
// 32-bit pattern and is read as two's complement. Text longer than 255 bytes always fails.
//   "42" -> 42     "\t+42" -> 42     "$FFFFFFFF" -> -1     "-$FFFFFFFF" -> 1     "%101" -> 5
//   "&17" -> 15    "0x1f" -> 31      "12\0abc" -> 12       "2147483648" fails   "42 " fails
//   "- 42" fails   "+-1" fails       "1,5" fails           "0b101" fails        "" fails

#include <cstdint>
#include <string>
#include <string_view>

// Parses text as a 32-bit signed integer. On success: errorPosition 0. On failure: value 0 and
// errorPosition > 0: the 1-based position of the first offending byte, the length plus 1 when the
// text ends before a digit, or 256 for text longer than 255 bytes.
//   ParseSignedInt("12a") -> {0, 3}    ParseSignedInt("-") -> {0, 2}    ParseSignedInt("7") -> {7, 0}
struct ParsedInt {
  std::int32_t value;
  std::int32_t errorPosition;
};
ParsedInt ParseSignedInt(std::string_view text);

// Where the digits of a text start, and how to read them: blanks, a sign, a base prefix and
// leading zeros skipped. The last byte is never skipped as a leading zero, so "000" still has a
// digit to read. position is 1-based; it is length + 1 when nothing is left to read.
//   InitVal("  -$0F") -> {6, true, 16}    InitVal("000") -> {3, false, 10}    InitVal("") -> {1, false, 10}
struct IntegerStart {
  std::int32_t position;
  bool negative;
  std::uint32_t base;  // 2, 8, 10 or 16
};
IntegerStart InitVal(std::string_view text);

// StrToInt("$FF") -> 255; StrToInt("12a") raises EConvertError "\"12a\" is an invalid integer",
// quoting the whole text byte for byte. Overflow raises the same failure.
std::int32_t StrToInt(std::string_view text);
// StrToIntDef("12a", 7) -> 7
std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback);
// TryStrToInt("12a", v) -> false with v == 0; TryStrToInt("-0x10", v) -> true with v == -16
bool TryStrToInt(std::string_view text, std::int32_t& value);

// Plain decimal digits, a "-" for negative values, nothing else:
// IntToStr(0) -> "0"    IntToStr(-1) -> "-1"    IntToStr(-2147483648) -> "-2147483648"
std::string IntToStr(std::int32_t value);
