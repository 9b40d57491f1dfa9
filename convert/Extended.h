#pragma once
// The one floating-point type in which every computation of the program runs: the 80-bit x87
// extended format (sign, 15-bit biased exponent, 64-bit significand with an explicit integer bit).
// This is the only file that names the compiler's type for it, so a software type can stand in
// on a platform without one.

#include <cfloat>
#include <cstdint>
#include <cstring>

#if !defined(__x86_64__) && !defined(__i386__)
#error "vartypes needs the x87 80-bit extended format; this platform has none"
#endif
static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format (64-bit significand)");

using Extended = long double;

// The two fields of an extended value, as the processor stores them.
struct ExtendedBits {
  std::uint16_t signAndExponent;  // bit 15: sign; bits 0-14: biased exponent
  std::uint64_t significand;      // bit 63: the explicit integer bit
};

// ExtendedFromBits({0x3FFF, 0x8000000000000000}) -> 1.0L
inline Extended ExtendedFromBits(ExtendedBits bits) {
  unsigned char bytes[sizeof(Extended)] = {};
  std::memcpy(bytes, &bits.significand, 8);
  std::memcpy(bytes + 8, &bits.signAndExponent, 2);
  Extended value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

inline ExtendedBits BitsOfExtended(Extended value) {
  unsigned char bytes[sizeof(Extended)];
  std::memcpy(bytes, &value, sizeof value);
  ExtendedBits bits;
  std::memcpy(&bits.significand, bytes, 8);
  std::memcpy(&bits.signAndExponent, bytes + 8, 2);
  return bits;
}
