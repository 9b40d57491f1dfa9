#pragma once
// An exact rational number, always in lowest terms with a positive denominator:
//   Fraction(10, 4).Text()                    -> "5/2"
//   Fraction(1, 3).DecimalText(5)             -> "0.(3)"        (the repeating part in brackets)
//   Fraction(1, 7).DecimalText(3)             -> "0.142..."     (cut: no repetition within 3 digits)
//   Fraction::OfBinary(false, 3, -1)          -> 3/2
//   (Fraction(1, 3) - Fraction(1, 2)).Text()  -> "-1/6"
// A fraction has no sign of zero: Fraction(0, -5) is 0/1.

#include <cstdint>
#include <string>

#include "BigNatural.h"

class Fraction {
 public:
  // denominator must not be zero.
  Fraction(std::int64_t numerator, std::int64_t denominator);
  // (-1)^negative * significand * 2^exponent.
  static Fraction OfBinary(bool negative, std::uint64_t significand, int exponent);

  bool IsNegative() const { return negative_; }
  bool IsZero() const { return numerator_.IsZero(); }
  bool IsInteger() const { return denominator_ == BigNatural(1); }

  friend Fraction operator-(const Fraction& a, const Fraction& b);
  friend bool operator==(const Fraction& a, const Fraction& b) = default;

  // "-5/2"; an integer keeps its "/1": "2147483648/1", "0/1".
  std::string Text() const;
  // The decimal expansion, with "." before the fraction digits. A terminating expansion of at most
  // maxDigits fraction digits is written whole ("2.5"); a repeating one whose repetition starts and
  // closes within maxDigits is written with the repeating digits in brackets ("0.1(6)"); anything
  // longer is cut after maxDigits fraction digits and ends in "...".
  std::string DecimalText(int maxDigits) const;

  // For a magnitude below 1 the number of zeros between the point and the first nonzero digit
  // (0.05 -> 1); 0 for any other.
  int LeadingFractionZeros() const;

  // The magnitude rounded to the nearest integer, ties to the even one: 5/2 -> 2, 7/2 -> 4.
  BigNatural RoundedMagnitude() const;

  // The magnitude rounded to `bits` significant bits, ties to even: significand * 2^exponent with
  // 2^(bits-1) <= significand < 2^bits (bits at most 64; the magnitude must not be zero).
  struct Binary {
    std::uint64_t significand;
    int exponent;
  };
  Binary RoundedToBits(int bits) const;

 private:
  Fraction(bool negative, BigNatural numerator, BigNatural denominator);

  bool negative_ = false;
  BigNatural numerator_, denominator_;
};
