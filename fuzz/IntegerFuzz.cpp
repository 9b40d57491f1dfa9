// Fuzzes the integer parser and printer. Invariants, for every input:
//   - ParseSignedInt, StrToInt, StrToIntDef and TryStrToInt agree on whether the text is an
//     integer and on its value; a failure has value 0 and a position inside the text, just past
//     it, or 256 for over-long text; StrToInt's failure quotes the whole text;
//   - a parsed value prints back to text that parses to the same value;
//   - IntToStr of the first four bytes read as a value writes what std::to_chars writes, and
//     StrToInt reads it back.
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
  const ParsedInt parsed = ParseSignedInt(text);
  const bool ok = parsed.errorPosition == 0;

  if (!ok) {
    Require(parsed.value == 0);
    const auto length = static_cast<std::int32_t>(size);
    Require(size > 255 ? parsed.errorPosition == 256 : parsed.errorPosition >= 1 && parsed.errorPosition <= length + 1);
  }

  std::int32_t tried = 12345;
  Require(TryStrToInt(text, tried) == ok);
  Require(tried == parsed.value);
  Require(StrToIntDef(text, 12345) == (ok ? parsed.value : 12345));
  Require(StrToIntDef(text, -7) == (ok ? parsed.value : -7));

  try {
    Require(StrToInt(text) == parsed.value);
    Require(ok);
  } catch (const EConvertError& failure) {
    Require(!ok);
    Require(failure.Message() == "\"" + std::string(text) + "\" is an invalid integer");
  }

  if (ok) CheckRoundTrip(parsed.value);
  if (size >= 4) {
    std::int32_t value;
    std::memcpy(&value, data, sizeof value);
    CheckRoundTrip(value);
  }
  return 0;
}
