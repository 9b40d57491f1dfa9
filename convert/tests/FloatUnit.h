#pragma once
// What the tests read of the unit that computes Extended, in either form: the raw control word
// it holds and its sticky status flags, and values that keep the compiler from folding an
// operation at compile time (which would raise no flag).

#include <cstdint>

#include "Extended.h"

#if VARTYPES_SOFT_EXTENDED

inline std::uint16_t UnitControlWord() { return SoftExtended::ControlWord(); }
inline std::uint16_t UnitStatusFlags() { return SoftExtended::StatusFlags() & 0x3F; }

#else

inline std::uint16_t UnitControlWord() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}
inline std::uint16_t UnitStatusFlags() {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status));
  return status & 0x3F;
}

#endif

// value, unknown to the optimiser.
inline Extended Opaque(Extended value) {
  asm volatile("" : "+m"(value));
  return value;
}

const Extended kInfinity = ExtendedFromBits({0x7FFF, 0x8000000000000000});
const Extended kQuietNaN = ExtendedFromBits({0x7FFF, 0xC000000000000000});

// Leaves the invalid, zero-divide and inexact flags raised, as operations do: 0 / 0, 1 / 0, 1 / 3.
inline void LeaveFlagsRaised() {
  const Extended one = Opaque(1), zero = Opaque(0), three = Opaque(3);
  Opaque(zero / zero);
  Opaque(one / zero);
  Opaque(one / three);
}
