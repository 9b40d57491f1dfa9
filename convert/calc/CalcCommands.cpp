/*
 * Turns one command line into one answer line: the line is cut at its tabs, the first field picks
 * the command, and the rest are checked and parsed before the conversions run. Parse helpers
 * report bad input by throwing UsageError, which AnswerCommand catches and turns into an error
 * answer. Failures of the conversions themselves pass through to the caller. No state is kept
 * between lines.
 */
#include "CalcCommands.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Extended.h"
#include "FloatDigits.h"
#include "FloatText.h"
#include "IntegerText.h"

namespace {

// A line that could not be understood as a command.
struct UsageError {
  // Points at a string literal in each throw here, so it is still valid when the handler reads it.
  const char* what;
};

// Gives at least one field, even for an empty line, and keeps empty ones: "div\t1\t" yields "div",
// "1" and "". The fields are views into the line and must not outlive it.
std::vector<std::string_view> SplitAtTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// Exactly `digits` hex digits, either case.
template <class Unsigned>
Unsigned ParseHex(std::string_view text, std::size_t digits, const char* what) {
  Unsigned value = 0;
  const char* end = text.data() + text.size();
  // The length test also rules out overflow, since each caller asks for exactly as many digits as
  // its type holds. A sign or a 0x prefix stops from_chars early and is refused.
  if (text.size() != digits || std::from_chars(text.data(), end, value, 16).ptr != end) throw UsageError{what};
  return value;
}

// A plain decimal 32-bit integer, for the width and the decimals of field. A number outside the
// range is an error too: from_chars then reads the whole text but leaves the value as it was.
std::int32_t ParseDecimal(std::string_view text, const char* what) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const std::from_chars_result read = std::from_chars(text.data(), end, value);
  // A leading minus is accepted, a plus or a blank is not.
  if (text.empty() || read.ptr != end || read.ec != std::errc{}) throw UsageError{what};
  return value;
}

Extended ParseFieldValue(std::string_view kind, std::string_view hex, TFloatValue& kindValue) {
  if (kind == "single") {
    kindValue = fvSingle;
    return std::bit_cast<float>(ParseHex<std::uint32_t>(hex, 8, "single needs 8 hex digits"));
  }
  if (kind == "double") {
    kindValue = fvDouble;
    return std::bit_cast<double>(ParseHex<std::uint64_t>(hex, 16, "double needs 16 hex digits"));
  }
  if (kind == "extended") {
    kindValue = fvExtended;
    const char* what = "extended needs 20 hex digits";
    if (hex.size() != 20) throw UsageError{what};
    // 3FFDAAAAAAAAAAAAAAAB splits into 3FFD for sign and exponent and AAAAAAAAAAAAAAAB for the
    // significand.
    return ExtendedFromBits(
        {ParseHex<std::uint16_t>(hex.substr(0, 4), 4, what), ParseHex<std::uint64_t>(hex.substr(4), 16, what)});
  }
  throw UsageError{"the kind is single, double or extended"};
}

}  // namespace

// Shared by div, explain and the two-argument form of the program, so all of them work from the
// same division.
PageDivision DividePage(std::string_view dividendText, std::string_view divisorText) {
  PageDivision division;
  division.texts =
      RunDivisionSteps(dividendText, divisorText,
                       {division.dividend, division.divisor, division.rounded, division.single, division.dbl});
  return division;
}

std::string AnswerCommand(std::string_view line) {
  const std::vector<std::string_view> fields = SplitAtTabs(line);
  const std::string_view command = fields[0];
  try {
    if (command == "div") {
      if (fields.size() != 3) throw UsageError{"div takes two texts"};
      const QuotientTexts texts = DividePage(fields[1], fields[2]).texts;
      return "ok\t" + texts.rounded + "\t" + texts.single + "\t" + texts.dbl;
    }
    if (command == "explain") {
      if (fields.size() != 3) throw UsageError{"explain takes two texts"};
      const QuotientExplanation why = DividePage(fields[1], fields[2]).Explain();
      return "ok\t" + why.fraction + "\t" + why.extendedBits + "\t" + why.single.bits + "\t" + why.single.exactValue +
             "\t" + why.dbl.bits + "\t" + why.dbl.exactValue + "\t" + (why.doubleRoundingChanged ? "yes" : "no");
    }
    if (command == "int") {
      if (fields.size() < 2) throw UsageError{"int takes a text"};
      // Taken from the line, not from fields[1], so later tabs stay in the text: "int\t1\t2"
      // passes "1\t2". The field count guarantees the tab that is skipped.
      return "ok\t" + IntToStr(StrToInt(line.substr(command.size() + 1)));
    }
    if (command == "single" || command == "double") {
      if (fields.size() != 2)
        throw UsageError{command == "single" ? "single takes 8 hex digits" : "double takes 16 hex digits"};
      TFloatValue kind;
      const Extended value = ParseFieldValue(command, fields[1], kind);  // exact: widened from its kind
      // The cast selects the FloatToStr overload for the kind.
      return "ok\t" +
             (kind == fvSingle ? FloatToStr(static_cast<float>(value)) : FloatToStr(static_cast<double>(value)));
    }
    if (command == "field") {
      if (fields.size() != 5) throw UsageError{"field takes a kind, a width, decimals and hex digits"};
      TFloatValue kind;
      // Parsed before width and decimals, so a bad kind or bad hex digits are reported first.
      const Extended value = ParseFieldValue(fields[1], fields[4], kind);
      const std::int32_t width = ParseDecimal(fields[2], "the width is a decimal integer");
      const std::int32_t decimals = ParseDecimal(fields[3], "the decimals are a decimal integer");
      return "ok\t" + FloatToFieldStr(width, decimals, value, kind);
    }
    throw UsageError{"unknown command; one of div, explain, int, single, double, field"};
  } catch (const UsageError& usage) {
    return std::string("error\tusage\t") + usage.what;
  }
}
