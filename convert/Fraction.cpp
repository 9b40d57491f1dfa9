#include "Fraction.h"

#include <map>

namespace {

BigNatural Magnitude(std::int64_t value) {
  // Unsigned negation: exact for the most negative value too.
  return BigNatural(value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
}

// Rounds numerator / denominator to an integer, ties to even.
BigNatural RoundedQuotient(const BigNatural& numerator, const BigNatural& denominator) {
  auto [quotient, remainder] = BigNatural::DivMod(numerator, denominator);
  const auto twice = remainder.ShiftedLeft(1) <=> denominator;
  if (twice > 0 || (twice == 0 && quotient.IsOdd())) quotient = quotient + BigNatural(1);
  return quotient;
}

}  // namespace

Fraction::Fraction(bool negative, BigNatural numerator, BigNatural denominator) {
  const BigNatural divisor = BigNatural::Gcd(numerator, denominator);
  numerator_ = BigNatural::DivMod(numerator, divisor).quotient;
  denominator_ = BigNatural::DivMod(denominator, divisor).quotient;
  negative_ = negative && !numerator_.IsZero();
}

Fraction::Fraction(std::int64_t numerator, std::int64_t denominator)
    : Fraction((numerator < 0) != (denominator < 0), Magnitude(numerator), Magnitude(denominator)) {}

Fraction Fraction::OfBinary(bool negative, std::uint64_t significand, int exponent) {
  const BigNatural one(1);
  if (exponent >= 0) return Fraction(negative, BigNatural(significand).ShiftedLeft(exponent), one);
  return Fraction(negative, BigNatural(significand), one.ShiftedLeft(-exponent));
}

Fraction operator-(const Fraction& a, const Fraction& b) {
  // a - b = (sa·na·db - sb·nb·da) / (da·db), worked on magnitudes with the signs apart.
  const BigNatural left = a.numerator_ * b.denominator_;
  const BigNatural right = b.numerator_ * a.denominator_;
  BigNatural denominator = a.denominator_ * b.denominator_;
  if (a.negative_ != b.negative_) return Fraction(a.negative_, left + right, std::move(denominator));
  if (left >= right) return Fraction(a.negative_, left - right, std::move(denominator));
  return Fraction(!a.negative_, right - left, std::move(denominator));
}

std::string Fraction::Text() const {
  return (negative_ ? "-" : "") + numerator_.DecimalText() + "/" + denominator_.DecimalText();
}

std::string Fraction::DecimalText(int maxDigits) const {
  auto [whole, remainder] = BigNatural::DivMod(numerator_, denominator_);
  std::string text = (negative_ ? "-" : "") + whole.DecimalText();
  if (remainder.IsZero()) return text;
  // Long division; the first repeated remainder closes the repetition, which began at the digit
  // where that remainder was first seen.
  std::string digits;
  std::map<BigNatural, std::size_t> seenAt;
  const BigNatural ten(10);
  while (!remainder.IsZero() && digits.size() < static_cast<std::size_t>(maxDigits)) {
    if (const auto seen = seenAt.find(remainder); seen != seenAt.end())
      return text + "." + digits.substr(0, seen->second) + "(" + digits.substr(seen->second) + ")";
    seenAt.emplace(remainder, digits.size());
    auto [digit, rest] = BigNatural::DivMod(remainder * ten, denominator_);
    digits.push_back(static_cast<char>('0' + digit.Low64()));
    remainder = std::move(rest);
  }
  if (remainder.IsZero()) return text + "." + digits;
  if (const auto seen = seenAt.find(remainder); seen != seenAt.end())
    return text + "." + digits.substr(0, seen->second) + "(" + digits.substr(seen->second) + ")";
  return text + "." + digits + "...";
}

int Fraction::LeadingFractionZeros() const {
  if (IsZero()) return 0;
  int zeros = 0;
  const BigNatural ten(10);
  for (BigNatural scaled = numerator_ * ten; scaled < denominator_; scaled = scaled * ten) ++zeros;
  return zeros;
}

BigNatural Fraction::RoundedMagnitude() const { return RoundedQuotient(numerator_, denominator_); }

Fraction::Binary Fraction::RoundedToBits(int bits) const {
  // Scale by 2^shift so that the integer part of the scaled magnitude has `bits` bits, then round
  // that to an integer. A carry out of the top (all ones rounding up) gives 2^bits: halve it.
  int shift = bits - (numerator_.BitLength() - denominator_.BitLength());
  BigNatural scaledNumerator = shift >= 0 ? numerator_.ShiftedLeft(shift) : numerator_;
  BigNatural scaledDenominator = shift >= 0 ? denominator_ : denominator_.ShiftedLeft(-shift);
  // Now 2^(bits-1) <= scaled < 2^(bits+1); take one bit fewer where it reached 2^bits.
  if (BigNatural::DivMod(scaledNumerator, scaledDenominator).quotient.BitLength() > bits) {
    scaledDenominator = scaledDenominator.ShiftedLeft(1);
    --shift;
  }
  BigNatural significand = RoundedQuotient(scaledNumerator, scaledDenominator);
  if (significand.BitLength() > bits) {
    significand = significand.ShiftedRight(1);
    --shift;
  }
  return {significand.Low64(), -shift};
}
