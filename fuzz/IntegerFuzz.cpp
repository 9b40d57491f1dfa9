// Fuzzes the integer parser and printer against a plain model of the integer syntax, written
// independently of the parser: the rules read one byte at a time, and the digits accumulated in
// exact 64-bit arithmetic and compared with the range, instead of the parser's wrapping 32-bit
// accumulator and its two limits. For every input:
//   - ParseSignedInt gives the model's value and error position; InitVal the model's start;
//   - StrToInt, StrToIntDef and TryStrToInt agree with it: StrToInt's failure quotes the whole text,
//     TryStrToInt sets 0 on failure;
//   - IntToStr of the parsed value and of the first four bytes read as a value writes what
//     std::to_chars writes, and StrToInt reads it back.
// Any mismatch aborts, which libFuzzer reports as a crash with the input that caused it.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "Failures.h"
#include "IntegerText.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

struct ModelResult {
  IntegerStart start;
  ParsedInt parsed;
};

int DigitValue(unsigned char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return 99;  // no digit in any base
}

// The integer syntax, rule by rule. Positions are 1-based; at(p) is the byte at position p.
ModelResult ModelParse(std::string_view text) {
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

void CheckRoundTrip(std::int32_t value) {
  const std::string text = IntToStr(value);
  char expected[16];
  const char* end = std::to_chars(expected, expected + sizeof expected, value).ptr;
  Require(text == std::string_view(expected, static_cast<std::size_t>(end - expected)));
  Require(StrToInt(text) == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ModelResult model = ModelParse(text);
  const bool ok = model.parsed.errorPosition == 0;

  const ParsedInt parsed = ParseSignedInt(text);
  Require(parsed.value == model.parsed.value);
  Require(parsed.errorPosition == model.parsed.errorPosition);
  if (size <= 255) {
    const IntegerStart start = InitVal(text);
    Require(start.position == model.start.position);
    Require(start.negative == model.start.negative);
    Require(start.base == model.start.base);
  }

  std::int32_t tried = 12345;
  Require(TryStrToInt(text, tried) == ok);
  Require(tried == model.parsed.value);
  Require(StrToIntDef(text, 12345) == (ok ? model.parsed.value : 12345));
  Require(StrToIntDef(text, -7) == (ok ? model.parsed.value : -7));
  try {
    Require(StrToInt(text) == model.parsed.value);
    Require(ok);
  } catch (const EConvertError& failure) {
    Require(!ok);
    Require(failure.Message() == "\"" + std::string(text) + "\" is an invalid integer");
  }

  if (ok) CheckRoundTrip(model.parsed.value);
  if (size >= 4) {
    std::int32_t value;
    std::memcpy(&value, data, sizeof value);
    CheckRoundTrip(value);
  }
  return 0;
}
