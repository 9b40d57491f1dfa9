#include "QuotientExplanation.h"

#include <algorithm>
#include <bit>

#include "Extended.h"
#include "Fraction.h"
#include "Quotient.h"

namespace {

// value in exactly `digits` upper-case hex digits.
std::string Hex(std::uint64_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[value & 15];
  return text;
}

// The layout of an IEEE 754 binary format.
struct BinaryFormat {
  int fractionBits, exponentBits;
  int HexDigits() const { return (1 + exponentBits + fractionBits) / 4; }
  int Bias() const { return (1 << (exponentBits - 1)) - 1; }
};
constexpr BinaryFormat kBinary32{23, 8};
constexpr BinaryFormat kBinary64{52, 11};

// A stored binary value, split into its fields, with its magnitude exactly. The stores here never
// hold an infinity or a NaN: a division that would give one fails before anything is stored.
struct DecodedBinary {
  StoredBinary stored;
  Fraction magnitude;
};

// The exact decimal of a value whose magnitude is significand * 2^exponent: its expansion ends
// within -exponent fraction digits, so none is cut.
std::string ExactDecimal(bool negative, const Fraction& magnitude, int exponent) {
  return (negative ? "-" : "") + magnitude.DecimalText(std::max(0, -exponent));
}

DecodedBinary Decode(std::uint64_t bits, BinaryFormat format) {
  const std::uint64_t fractionMask = (std::uint64_t{1} << format.fractionBits) - 1;
  const bool negative = (bits >> (format.fractionBits + format.exponentBits)) & 1;
  const auto biased = static_cast<std::uint32_t>((bits >> format.fractionBits) & ((1u << format.exponentBits) - 1));
  const std::uint64_t fraction = bits & fractionMask;
  // A zero biased exponent holds zero or a subnormal: no implicit bit, the exponent of 1.
  const std::uint64_t significand = biased == 0 ? fraction : fraction | (fractionMask + 1);
  const int exponent = static_cast<int>(std::max(biased, 1u)) - format.Bias() - format.fractionBits;
  const Fraction magnitude = Fraction::OfBinary(false, significand, exponent);
  return {
      {Hex(bits, format.HexDigits()), negative, biased, fraction, ExactDecimal(negative, magnitude, exponent), "", ""},
      magnitude};
}

// Fills in how far the stored value lies from the exact quotient; gives that difference.
Fraction SetDifference(StoredBinary& stored, const Fraction& magnitude, const Fraction& quotient) {
  const Fraction zero(0, 1);
  const Fraction difference = (stored.negative ? zero - magnitude : magnitude) - quotient;
  const Fraction size = difference.IsNegative() ? zero - difference : difference;
  const std::string sign = difference.IsZero() ? "" : difference.IsNegative() ? "-" : "+";
  stored.difference = difference.IsZero() ? "0" : sign + size.Text();
  // Twenty significant digits: the size of the error and its first digits.
  stored.differenceDecimal = sign + size.DecimalText(size.LeadingFractionZeros() + 20);
  return difference;
}

// How many fraction digits of the exact quotient reach past the first digit at which each stored
// value differs from it. Texts that agree up to place p differ by less than 10^-p, so that digit
// lies no later than one place after the difference's leading zeros; two more show it plainly. An
// exact quotient ends within 31 places (the divisor has at most 31 factors of 2), so 32 is enough
// where the stored values are exact.
int PlacesToShowDifferences(const Fraction& singleDifference, const Fraction& doubleDifference) {
  int places = 32;
  for (const Fraction* difference : {&singleDifference, &doubleDifference})
    if (!difference->IsZero()) places = std::max(places, difference->LeadingFractionZeros() + 3);
  return places;
}

// The magnitude of a finite, normal or zero extended value.
Fraction ExtendedMagnitude(ExtendedBits bits) {
  if (bits.significand == 0) return Fraction(0, 1);
  return Fraction::OfBinary(false, bits.significand, (bits.signAndExponent & 0x7FFF) - 16383 - 63);
}

// The binary64 bits of a nonzero value rounded once, within the normal range (every quotient of two
// 32-bit integers lies between 2^-31 and 2^31 in magnitude).
std::uint64_t DoubleBitsRoundedOnce(const Fraction& value) {
  const Fraction::Binary rounded = value.RoundedToBits(kBinary64.fractionBits + 1);
  const auto biased = static_cast<std::uint64_t>(rounded.exponent + kBinary64.fractionBits + kBinary64.Bias());
  const std::uint64_t fractionMask = (std::uint64_t{1} << kBinary64.fractionBits) - 1;
  return (std::uint64_t{value.IsNegative()} << 63) | (biased << kBinary64.fractionBits) |
         (rounded.significand & fractionMask);
}

// "Sign 0, biased exponent 125 (0x7D), fraction 0x2AAAAB" and the rest of one stored value.
std::vector<std::string> StoredLines(const char* kind, const StoredBinary& stored, BinaryFormat format) {
  return {
      std::string(kind) + ": 0x" + stored.bits,
      "Sign " + std::string(stored.negative ? "1" : "0") + ", biased exponent " +
          std::to_string(stored.biasedExponent) + " (0x" + Hex(stored.biasedExponent, (format.exponentBits + 3) / 4) +
          "), fraction 0x" + Hex(stored.fraction, (format.fractionBits + 3) / 4),
      "Exact value: " + stored.exactValue,
      "Minus the exact quotient: " + stored.difference +
          (stored.difference == "0" ? "" : " = " + stored.differenceDecimal),
  };
}

}  // namespace

QuotientExplanation ExplainQuotient(std::int32_t dividend, std::int32_t divisor, std::int32_t rounded, float single,
                                    double dbl) {
  QuotientExplanation explanation{};
  explanation.dividend = dividend;
  explanation.divisor = divisor;
  const Fraction quotient(dividend, divisor);
  explanation.fraction = quotient.Text();

  const ExtendedBits extended = BitsOfExtended(ExtendedQuotient(dividend, divisor));
  explanation.extendedBits = Hex(extended.signAndExponent, 4) + Hex(extended.significand, 16);
  const BigNatural whole = ExtendedMagnitude(extended).RoundedMagnitude();
  const bool negativeWhole = (extended.signAndExponent & 0x8000) != 0 && !whole.IsZero();
  explanation.roundedFull = (negativeWhole ? "-" : "") + whole.DecimalText();
  explanation.rounded = rounded;
  explanation.roundedWrapped = explanation.roundedFull != std::to_string(rounded);

  const DecodedBinary decodedSingle = Decode(std::bit_cast<std::uint32_t>(single), kBinary32);
  const DecodedBinary decodedDouble = Decode(std::bit_cast<std::uint64_t>(dbl), kBinary64);
  explanation.single = decodedSingle.stored;
  explanation.dbl = decodedDouble.stored;
  const Fraction singleDifference = SetDifference(explanation.single, decodedSingle.magnitude, quotient);
  const Fraction doubleDifference = SetDifference(explanation.dbl, decodedDouble.magnitude, quotient);
  explanation.quotientDecimal = quotient.DecimalText(PlacesToShowDifferences(singleDifference, doubleDifference));

  // A zero quotient has nothing to round: its sign comes from the operands, not from a rounding.
  explanation.doubleRoundedOnceBits =
      quotient.IsZero() ? explanation.dbl.bits : Hex(DoubleBitsRoundedOnce(quotient), kBinary64.HexDigits());
  explanation.doubleRoundingChanged = explanation.doubleRoundedOnceBits != explanation.dbl.bits;
  return explanation;
}

std::vector<std::string> ExactQuotientLines(const QuotientExplanation& explanation) {
  return {"Exact quotient: " + std::to_string(explanation.dividend) + " / " + std::to_string(explanation.divisor) +
          " = " + explanation.fraction + " = " + explanation.quotientDecimal};
}

std::vector<std::string> RoundedLines(const QuotientExplanation& explanation) {
  return {
      "Extended quotient: 0x" + explanation.extendedBits,
      "Rounded to an integer, ties to even: " + explanation.roundedFull,
      "Kept in 32 bits: " + std::to_string(explanation.rounded) +
          (explanation.roundedWrapped ? ", the low 32 bits of " + explanation.roundedFull + ", which does not fit"
                                      : ""),
  };
}

std::vector<std::string> SingleLines(const QuotientExplanation& explanation) {
  return StoredLines("Single (binary32)", explanation.single, kBinary32);
}

std::vector<std::string> DoubleLines(const QuotientExplanation& explanation) {
  std::vector<std::string> lines = StoredLines("Double (binary64)", explanation.dbl, kBinary64);
  if (explanation.doubleRoundingChanged)
    lines.push_back("Double rounding: the exact quotient rounded once gives 0x" + explanation.doubleRoundedOnceBits +
                    "; rounded first to extended (0x" + explanation.extendedBits +
                    ") and then to a double it gives 0x" + explanation.dbl.bits);
  else
    lines.push_back("No double rounding: the exact quotient rounded once gives the same double");
  return lines;
}

std::string JoinLines(std::initializer_list<std::vector<std::string>> parts) {
  std::string text;
  for (const std::vector<std::string>& part : parts)
    for (const std::string& line : part) {
      if (!text.empty()) text += '\n';
      text += line;
    }
  return text;
}
