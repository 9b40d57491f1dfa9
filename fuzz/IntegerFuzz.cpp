// Fuzzes the integer parser and printer against the plain model of the integer syntax in
// IntegerModel.h. For every input:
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
#include "FuzzCheck.h"
#include "IntegerModel.h"
#include "IntegerText.h"

namespace {

using integer_model::ModelParse;
using integer_model::ModelResult;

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
