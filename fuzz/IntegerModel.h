#pragma once
// A plain model of the integer syntax, the reference the fuzz targets check the parser against.
// It is written apart from the parser and as literally as the rules read: one byte at a time,
// 1-based positions, and the digits accumulated in exact 64-bit arithmetic and compared with the
// range, instead of the parser's wrapping 32-bit accumulator and its two limits.
//   ModelParse("$FFFFFFFF").parsed -> {-1, 0}    ModelParse("2147483648").parsed -> {0, 10}
//   ModelParse("  -$0F").start -> {6, true, 16}

#include <cstdint>
#include <string_view>

#include "IntegerText.h"

namespace integer_model {

struct ModelResult {
  IntegerStart start;
  ParsedInt parsed;
};

inline int DigitValue(unsigned char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return 99;  // no digit in any base
}

// The integer syntax, rule by rule. Positions are 1-based; at(p) is the byte at position p.
inline ModelResult ModelParse(std::string_view text) {
  const int length = static_cast<int>(text.size());
  auto at = [&](int position) { return static_cast<unsigned char>(text[position - 1]); };
  auto fail = [](IntegerStart start, int position) { return ModelResult{start, {0, position}}; };

  int position = 1;
  bool negative = false;
  int base = 10;
  while (position <= length && (at(position) == ' ' || at(position) == '\t')) position += 1;
  if (position <= length && at(position) == '-') {
    negative = true;
    position += 1;
  } else if (position <= length && at(position) == '+') {
    position += 1;
  }
  if (position <= length) {
    const unsigned char c = at(position);
    if (c == '$' || c == 'x' || c == 'X') {
      base = 16;
      position += 1;
    } else if (c == '%') {
      base = 2;
      position += 1;
    } else if (c == '&') {
      base = 8;
      position += 1;
    } else if (c == '0' && position + 1 <= length && (at(position + 1) == 'x' || at(position + 1) == 'X')) {
      base = 16;
      position += 2;
    }
  }
  while (position < length && at(position) == '0') position += 1;
  const IntegerStart start{position, negative, static_cast<std::uint32_t>(base)};

  if (length > 255) return fail(start, 256);
  if (position > length) return fail(start, position);
  if (at(position) == 0) {
    if (position > 1 && at(position - 1) == '0') return {start, {0, 0}};
    return fail(start, position);
  }

  // Decimal text is a signed number; the other bases spell a 32-bit pattern.
  const std::int64_t limit = base != 10 ? 4294967295 : negative ? 2147483648 : 2147483647;
  std::int64_t value = 0;  // never above 16 * 2^32: the loop stops as soon as the limit is passed
  for (; position <= length && at(position) != 0; position += 1) {
    const int digit = DigitValue(at(position));
    if (digit >= base) return fail(start, position);
    value = value * base + digit;
    if (value > limit) return fail(start, position);
  }
  if (negative) value = -value;
  // The 32-bit two's-complement reading: the value modulo 2^32, from -2^31 to 2^31 - 1.
  std::int64_t wrapped = value % 4294967296;
  if (wrapped < 0) wrapped += 4294967296;
  if (wrapped >= 2147483648) wrapped -= 4294967296;
  return {start, {static_cast<std::int32_t>(wrapped), 0}};
}

}  // namespace integer_model
