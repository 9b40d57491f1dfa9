#pragma once
// The 80-bit x87 extended format computed in software, bit for bit as the x87 unit computes it:
// every result and every status flag, for every operand the format can hold.
//
// Like the unit, it works under a control word and keeps sticky status flags, one of each per
// thread. The precision field (bits 8-9: 0 a 24-bit, 2 a 53-bit, 3 or 1 a 64-bit significand) and
// the rounding field (bits 10-11: 0 nearest with ties to even, 1 down, 2 up, 3 toward zero) steer
// the arithmetic; the precision field rounds the significand only, the exponent keeps its 15 bits.
// Nothing ever traps: each condition gives the unit's masked result and sets its flag, and the
// caller reads the flags (the way FloatEnvironment uses the hardware too).
//   SoftExtended(1) / SoftExtended(3) -> {0x3FFD, 0xAAAAAAAAAAAAAAAB}, flags fcPrecision
//   SoftExtended(1) / SoftExtended(0) -> +infinity, flags fcZeroDivide
//   SoftExtended(0) / SoftExtended(0) -> the default NaN {0xFFFF, 0xC000000000000000}, fcInvalid
//
// Operands the unit does not accept (unnormals, pseudo-infinities, pseudo-NaNs) raise invalid and
// give the default NaN; a signalling NaN raises invalid and comes out quiet; denormal and
// pseudo-denormal operands raise the denormal flag and count by their value. Of two NaNs the
// quiet one wins, else the one with the larger significand, else the positive one. Comparisons are quiet: a NaN is
// unordered (only != holds) and only a signalling NaN raises invalid.

#include <cstdint>

#include "ExtendedBits.h"

class SoftExtended {
 public:
  // The control word in force on this thread; a thread starts with 0x037F, as the unit does.
  static std::uint16_t ControlWord();
  static void SetControlWord(std::uint16_t word);
  // The sticky flags of this thread, in the bits of the unit's status word: 0x01 invalid,
  // 0x02 denormal, 0x04 zero divide, 0x08 overflow, 0x10 underflow, 0x20 inexact.
  static std::uint16_t StatusFlags();
  static void ClearStatusFlags();

  SoftExtended() = default;  // +0
  // Integers, singles and doubles convert exactly, as the unit loads them.
  SoftExtended(std::int32_t value);
  SoftExtended(std::int64_t value);
  SoftExtended(float value);
  SoftExtended(double value);
  static SoftExtended FromBits(ExtendedBits bits) { return SoftExtended(bits); }
  ExtendedBits Bits() const { return bits_; }

  // Stores: rounded under the rounding field (the precision field does not apply).
  explicit operator float() const;
  explicit operator double() const;
  // The value rounded to an integer under the rounding field, or toward zero; a NaN, an
  // infinity or a result outside the 64-bit range raises invalid and gives -2^63.
  std::int64_t RoundToInt64() const;
  std::int64_t TruncToInt64() const;
  // The value rounded to a whole extended value under the rounding field.
  SoftExtended RoundToIntegral() const;

  friend SoftExtended operator+(SoftExtended a, SoftExtended b) { return Add(a, b, false); }
  friend SoftExtended operator-(SoftExtended a, SoftExtended b) { return Add(a, b, true); }
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  // The sign changed, whatever the value; no flag.
  SoftExtended operator-() const {
    return SoftExtended(ExtendedBits{static_cast<std::uint16_t>(bits_.signAndExponent ^ 0x8000), bits_.significand});
  }
  SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  friend bool operator==(SoftExtended a, SoftExtended b) { return Compare(a, b) == kEqual; }
  friend bool operator!=(SoftExtended a, SoftExtended b) { return Compare(a, b) != kEqual; }
  friend bool operator<(SoftExtended a, SoftExtended b) { return Compare(a, b) == kLess; }
  friend bool operator>(SoftExtended a, SoftExtended b) { return Compare(a, b) == kGreater; }
  friend bool operator<=(SoftExtended a, SoftExtended b) {
    const Order order = Compare(a, b);
    return order == kLess || order == kEqual;
  }
  friend bool operator>=(SoftExtended a, SoftExtended b) {
    const Order order = Compare(a, b);
    return order == kGreater || order == kEqual;
  }

 private:
  enum Order { kLess, kEqual, kGreater, kUnordered };

  explicit SoftExtended(ExtendedBits bits) : bits_(bits) {}
  static SoftExtended Add(SoftExtended a, SoftExtended b, bool subtract);
  static Order Compare(SoftExtended a, SoftExtended b);

  ExtendedBits bits_{0, 0};
};
