// Fuzzes vartypes-calc's command lines against a plain model of the protocol. The input is split
// at LF into lines, as the program reads them; each line's answer ("ok ...", "error usage ..." or
// "error CLASS MESSAGE" from a raised failure) must be the model's, byte for byte. The model splits
// the fields itself, reads hex and decimal fields digit by digit, and takes integers from the
// integer model and quotients from exact arithmetic; the float texts in its answers come from
// FloatToStr and FloatToFieldStr, whose digits the float target checks, and an explanation's from
// ExplainQuotient given the exact results.
// Any mismatch aborts, which libFuzzer reports as a crash with the input that caused it.

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CalcCommands.h"
#include "ExactQuotient.h"
#include "Extended.h"
#include "Failures.h"
#include "FloatDigits.h"
#include "FloatEnvironment.h"
#include "FloatText.h"
#include "FuzzCheck.h"
#include "IntegerModel.h"
#include "QuotientExplanation.h"

namespace {

std::string Usage(std::string_view what) { return "error\tusage\t" + std::string(what); }

std::string Failure(std::string_view className, std::string_view message) {
  return "error\t" + std::string(className) + "\t" + std::string(message);
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == '\t') {
      fields.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

// Exactly `digits` hex digits, either case, most significant first.
std::optional<std::uint64_t> Hex(std::string_view text, std::size_t digits) {
  if (text.size() != digits) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    const int digit = integer_model::DigitValue(static_cast<unsigned char>(c));
    if (digit > 15) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  return value;
}

// An optional "-" and at least one decimal digit, within the 32-bit range.
std::optional<std::int32_t> Decimal(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > 2147483648) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > 2147483647) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string Decimal(std::int32_t value) {
  char text[16];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string InvalidInteger(std::string_view text) {
  return Failure("EConvertError", "\"" + std::string(text) + "\" is an invalid integer");
}

// div, or with explain the explanation of the division's exact results.
std::string ModelDivide(std::string_view dividendText, std::string_view divisorText, bool explain) {
  const ParsedInt dividend = integer_model::ModelParse(dividendText).parsed;
  if (dividend.errorPosition != 0) return InvalidInteger(dividendText);
  const ParsedInt divisor = integer_model::ModelParse(divisorText).parsed;
  if (divisor.errorPosition != 0) return InvalidInteger(divisorText);
  if (divisor.value == 0)
    return dividend.value == 0 ? Failure("EInvalidOp", "Invalid floating point operation")
                               : Failure("EDivByZero", "Division by zero");
  const auto quotient = exact_quotient::ExactQuotient(dividend.value, divisor.value);
  if (!explain)
    return "ok\t" + Decimal(quotient.rounded) + "\t" + FloatToStr(quotient.single) + "\t" + FloatToStr(quotient.dbl);
  const QuotientExplanation why =
      ExplainQuotient(dividend.value, divisor.value, quotient.rounded, quotient.single, quotient.dbl);
  return "ok\t" + why.fraction + "\t" + why.extendedBits + "\t" + why.single.bits + "\t" + why.single.exactValue +
         "\t" + why.dbl.bits + "\t" + why.dbl.exactValue + "\t" + (why.doubleRoundingChanged ? "yes" : "no");
}

std::string ModelField(std::string_view kind, std::string_view width, std::string_view decimals, std::string_view hex) {
  Extended value;
  TFloatValue kindValue;
  if (kind == "single") {
    const auto bits = Hex(hex, 8);
    if (!bits) return Usage("single needs 8 hex digits");
    value = std::bit_cast<float>(static_cast<std::uint32_t>(*bits));
    kindValue = fvSingle;
  } else if (kind == "double") {
    const auto bits = Hex(hex, 16);
    if (!bits) return Usage("double needs 16 hex digits");
    value = std::bit_cast<double>(*bits);
    kindValue = fvDouble;
  } else if (kind == "extended") {
    const auto signAndExponent = hex.size() == 20 ? Hex(hex.substr(0, 4), 4) : std::nullopt;
    const auto significand = hex.size() == 20 ? Hex(hex.substr(4), 16) : std::nullopt;
    if (!signAndExponent || !significand) return Usage("extended needs 20 hex digits");
    value = ExtendedFromBits({static_cast<std::uint16_t>(*signAndExponent), *significand});
    kindValue = fvExtended;
  } else {
    return Usage("the kind is single, double or extended");
  }
  const auto widthValue = Decimal(width);
  if (!widthValue) return Usage("the width is a decimal integer");
  const auto decimalsValue = Decimal(decimals);
  if (!decimalsValue) return Usage("the decimals are a decimal integer");
  return "ok\t" + FloatToFieldStr(*widthValue, *decimalsValue, value, kindValue);
}

std::string ModelAnswer(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  const std::string_view command = fields[0];
  if (command == "div" || command == "explain") {
    if (fields.size() != 3) return Usage(command == "div" ? "div takes two texts" : "explain takes two texts");
    return ModelDivide(fields[1], fields[2], command == "explain");
  }
  if (command == "int") {
    if (fields.size() < 2) return Usage("int takes a text");
    const std::string_view text = line.substr(4);
    const ParsedInt parsed = integer_model::ModelParse(text).parsed;
    return parsed.errorPosition == 0 ? "ok\t" + Decimal(parsed.value) : InvalidInteger(text);
  }
  if (command == "single") {
    if (fields.size() != 2) return Usage("single takes 8 hex digits");
    const auto bits = Hex(fields[1], 8);
    if (!bits) return Usage("single needs 8 hex digits");
    return "ok\t" + FloatToStr(std::bit_cast<float>(static_cast<std::uint32_t>(*bits)));
  }
  if (command == "double") {
    if (fields.size() != 2) return Usage("double takes 16 hex digits");
    const auto bits = Hex(fields[1], 16);
    if (!bits) return Usage("double needs 16 hex digits");
    return "ok\t" + FloatToStr(std::bit_cast<double>(*bits));
  }
  if (command == "field") {
    if (fields.size() != 5) return Usage("field takes a kind, a width, decimals and hex digits");
    return ModelField(fields[1], fields[2], fields[3], fields[4]);
  }
  return Usage("unknown command; one of div, explain, int, single, double, field");
}

// The answer as vartypes-calc writes it.
std::string Answer(std::string_view line) {
  try {
    return AnswerCommand(line);
  } catch (const Exception& failure) {
    return Failure(failure.ClassName(), failure.Message());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool environment = (SysInitFPU(), true);
  (void)environment;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    Require(Answer(line) == ModelAnswer(line));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return 0;
}
