#pragma once
// The one floating-point type in which every computation of the program runs: the 80-bit x87
// extended format (sign, 15-bit biased exponent, 64-bit significand with an explicit integer bit).
// This is the only file that names the type for it. On x86 it is the compiler's long double,
// computed by the x87 unit; with VARTYPES_SOFT_EXTENDED (always off x86) it is SoftExtended, the
// same format computed in software bit for bit. Code that uses Extended works with either: it
// uses the arithmetic and comparison operators, conversions from and to int, float and double,
// and the functions below, and no long double literal.

#include <cstdint>

#include "ExtendedBits.h"

#if VARTYPES_SOFT_EXTENDED

#include "SoftExtended.h"

using Extended = SoftExtended;

// ExtendedFromBits({0x3FFF, 0x8000000000000000}) -> 1
inline Extended ExtendedFromBits(ExtendedBits bits) { return SoftExtended::FromBits(bits); }
inline ExtendedBits BitsOfExtended(Extended value) { return value.Bits(); }
// value rounded toward zero, whatever the rounding in force: TruncToInt64(-2.75) -> -2.
inline std::int64_t TruncToInt64(Extended value) { return value.TruncToInt64(); }

#else

#include <cfloat>
#include <cstring>

#if !defined(__x86_64__) && !defined(__i386__)
#error "long double is the x87 format only on x86: build with VARTYPES_SOFT_EXTENDED"
#endif
static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format (64-bit significand)");

using Extended = long double;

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

// fisttp truncates whatever the rounding control says, so the control word is never touched.
inline std::int64_t TruncToInt64(Extended value) {
  std::int64_t integer;
  asm("fisttpll %0" : "=m"(integer) : "t"(value) : "st");
  return integer;
}

#endif
