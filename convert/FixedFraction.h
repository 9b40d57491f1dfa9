#pragma once
// The fraction digits' working value in exact integer arithmetic. Every working value of that loop
// is 0 or at least 2^-60, and at most 10. An extended value of at least 2^-60 is a multiple of
// 2^-123 (its 64-bit significand ends at most 123 places below the point), so x * 2^123 is a whole
// number below 2^127: the value held exactly in 128 bits.
//   ToFixed(0.5) -> kFixedOne / 2;  TimesTenRounded(kFixedOne / 2) -> 5 * kFixedOne

#include <bit>
#include <cstdint>

#include "Extended.h"

using Fixed = unsigned __int128;
constexpr int kFixedFractionBits = 123;
constexpr Fixed kFixedOne = Fixed{1} << kFixedFractionBits;

// x, with 2^-60 <= x < 1, as x * 2^123: its significand shifted by its exponent (0 to 59 places).
inline Fixed ToFixed(Extended x) {
  const ExtendedBits bits = BitsOfExtended(x);
  const int shift = (bits.signAndExponent & 0x7FFF) - 0x3FFF + 60;
  return Fixed{bits.significand} << shift;
}

// x * 10 rounded to a 64-bit significand, to nearest with ties to even: what the extended
// multiplication gives, bit for bit. For x <= 1 (x * 2^123 <= 2^123) the product lies below 2^127,
// so its top bit is at index 63 + dropped with dropped = 64 - (leading zeros of the upper half) in
// 1..63, and the significand is bits dropped to 63 + dropped. Adding (half a unit - 1) plus the
// lowest kept bit, then clearing the dropped bits, rounds to nearest and a tie to the even
// significand; a carry out of the top gives the next power of two, as the hardware does. A zero
// product has no upper half; then dropped = 0 and nothing changes.
inline Fixed TimesTenRounded(Fixed x) {
  const Fixed product = x * 10;
  const auto upper = static_cast<std::uint64_t>(product >> 64);
  const auto lower = static_cast<std::uint64_t>(product);
  const int dropped = 64 - std::countl_zero(upper);
  const std::uint64_t droppedMask = (std::uint64_t{1} << dropped) - 1;
  const std::uint64_t bias = (droppedMask >> 1) + ((lower >> dropped) & 1);
  return (product + bias) & ~Fixed{droppedMask};
}
