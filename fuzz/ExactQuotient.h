#pragma once
// The numeric page's quotient in exact integer arithmetic, the reference the fuzz targets check
// the x87 division against: the exact quotient rounded to a 64-bit significand (to nearest, ties to
// even), and that value rounded again to an integer (its low 32 bits), to binary32 and to binary64.
//   ExactQuotient(7, 2) -> {4, 3.5f, 3.5}    ExactQuotient(0, -5) -> {0, -0.0f, -0.0}
//   ExactQuotient(1450272376, 1266607218).dbl has the bits 0x3FF251F168418314 (rounded twice)

#include <cmath>
#include <cstdint>

namespace exact_quotient {

using Wide = unsigned __int128;

// A value significand * 2^exponent, exactly.
struct Binary {
  Wide significand;
  int exponent;
};

// Rounds significand * 2^exponent to an integer multiple of 2^(exponent + dropped): to nearest,
// ties to the even multiple.
inline Binary DropBits(Binary value, int dropped) {
  if (dropped <= 0) return value;
  const Wide unit = Wide{1} << dropped;
  Wide kept = value.significand >> dropped;
  const Wide rest = value.significand & (unit - 1);
  const Wide half = unit >> 1;
  if (rest > half || (rest == half && (kept & 1) != 0)) kept += 1;
  return {kept, value.exponent + dropped};
}

inline int BitLength(Wide value) {
  int bits = 0;
  for (; value != 0; value >>= 1) bits += 1;
  return bits;
}

// magnitude / divisor (both nonzero) rounded to a 64-bit significand, to nearest, ties to even.
inline Binary ExtendedQuotient(std::uint64_t magnitude, std::uint64_t divisor) {
  // Scale the dividend until the integer quotient has 64 bits; the remainder then decides the
  // rounding. magnitude <= 2^31 and divisor <= 2^31, so the scaled dividend stays below 2^96.
  Wide numerator = magnitude;
  int exponent = 0;
  while (numerator < (Wide{divisor} << 63)) {
    numerator <<= 1;
    exponent -= 1;
  }
  Wide quotient = numerator / divisor;
  const Wide twiceRemainder = 2 * (numerator % divisor);
  if (twiceRemainder > divisor || (twiceRemainder == divisor && (quotient & 1) != 0)) quotient += 1;
  if (quotient >> 64 != 0) {  // rounded up to 2^64
    quotient >>= 1;
    exponent += 1;
  }
  return {quotient, exponent};
}

// The extended value rounded to a significand of `bits` bits, as the double stores it.
inline double ToPrecision(Binary extended, int bits) {
  const Binary rounded = DropBits(extended, BitLength(extended.significand) - bits);
  return std::ldexp(static_cast<double>(rounded.significand), rounded.exponent);
}

struct Expected {
  std::int32_t rounded;
  float single;
  double dbl;
};

inline Expected ExactQuotient(std::int32_t dividend, std::int32_t divisor) {
  const bool negative = (dividend < 0) != (divisor < 0);
  const std::uint64_t magnitude = dividend < 0 ? -static_cast<std::int64_t>(dividend) : dividend;
  const std::uint64_t divisorMagnitude = divisor < 0 ? -static_cast<std::int64_t>(divisor) : divisor;
  if (magnitude == 0) return {0, negative ? -0.0f : 0.0f, negative ? -0.0 : 0.0};
  const Binary extended = ExtendedQuotient(magnitude, divisorMagnitude);
  // The integer: the extended value rounded to a multiple of 2^0, its low 32 bits taken.
  const Binary integer = DropBits(extended, -extended.exponent);
  const std::uint64_t integerMagnitude = static_cast<std::uint64_t>(integer.significand);
  const std::uint64_t pattern = negative ? 0 - integerMagnitude : integerMagnitude;
  const double single = ToPrecision(extended, 24);
  const double dbl = ToPrecision(extended, 53);
  return {static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern)),
          static_cast<float>(negative ? -single : single), negative ? -dbl : dbl};
}

}  // namespace exact_quotient
