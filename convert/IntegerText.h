#pragma once
// 32-bit integers to and from text, by a fixed syntax that does not depend on the locale.

#include <cstdint>
#include <string>
#include <string_view>

// Parses text as a 32-bit signed integer. On success: errorPosition 0. On failure: value 0 and
// errorPosition > 0.
struct ParsedInt {
  std::int32_t value;
  std::int32_t errorPosition;
};
ParsedInt ParseSignedInt(std::string_view text);

// StrToInt("$FF") -> 255; StrToInt("12a") raises EConvertError "\"12a\" is an invalid integer".
std::int32_t StrToInt(std::string_view text);
std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback);
bool TryStrToInt(std::string_view text, std::int32_t& value);

// IntToStr(-2147483648) -> "-2147483648"
std::string IntToStr(std::int32_t value);
