#pragma once
// The two fields of an 80-bit x87 extended value, as the processor stores them.
//   {0x3FFF, 0x8000000000000000} is 1; {0xBFFF, 0xC000000000000000} is -1.5;
//   {0x7FFF, 0x8000000000000000} is +infinity; {0xFFFF, 0xC000000000000000} the default NaN.

#include <cstdint>

struct ExtendedBits {
  std::uint16_t signAndExponent;  // bit 15: sign; bits 0-14: biased exponent (bias 16383)
  std::uint64_t significand;      // bit 63: the explicit integer bit
};
