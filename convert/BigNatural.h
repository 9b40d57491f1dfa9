#pragma once
// A natural number of any size, for exact arithmetic on quotients and binary values, where the
// numbers stay a few hundred bits long: the operations are the plain schoolbook ones.
//   BigNatural(5).ShiftedLeft(100).DecimalText()       -> "6338253001141147007483516026880"
//   BigNatural::DivMod(BigNatural(725136188), BigNatural(633303609)) -> {1, 91832579}
//   BigNatural(3) - BigNatural(5)                       -> not allowed: the result must be natural

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

class BigNatural {
 public:
  BigNatural() = default;
  explicit BigNatural(std::uint64_t value);

  bool IsZero() const { return limbs_.empty(); }
  bool IsOdd() const { return !limbs_.empty() && (limbs_[0] & 1) != 0; }
  // The number of significant bits: 0 for zero, 1 for one, 64 for 2^63.
  int BitLength() const;
  // The low 64 bits.
  std::uint64_t Low64() const;

  BigNatural ShiftedLeft(int bits) const;
  BigNatural ShiftedRight(int bits) const;

  friend BigNatural operator+(const BigNatural& a, const BigNatural& b);
  // a must not be less than b.
  friend BigNatural operator-(const BigNatural& a, const BigNatural& b);
  friend BigNatural operator*(const BigNatural& a, const BigNatural& b);
  friend std::strong_ordering operator<=>(const BigNatural& a, const BigNatural& b);
  friend bool operator==(const BigNatural& a, const BigNatural& b) = default;

  struct QuotientAndRemainder;
  // divisor must not be zero.
  static QuotientAndRemainder DivMod(const BigNatural& dividend, const BigNatural& divisor);
  static BigNatural Gcd(BigNatural a, BigNatural b);

  // In decimal digits, without leading zeros: "0" for zero.
  std::string DecimalText() const;

 private:
  void Trim();
  // this = this - b, where b is not greater.
  void Subtract(const BigNatural& b);
  // this = 2 * this + bit.
  void ShiftInBit(bool bit);

  std::vector<std::uint32_t> limbs_;  // least significant first; no zero limb at the top
};

struct BigNatural::QuotientAndRemainder {
  BigNatural quotient, remainder;
};
