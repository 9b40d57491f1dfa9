#pragma once
// The operations the numeric core performs in the extended type, in one form of the type: each
// runs over a whole set of inputs and returns a checksum of the results, so that none can be
// dropped and the call itself costs next to nothing beside the set. Each form comes from its own
// shared library, the core built over that form, which shows nothing else: the two cores share
// every name and could not be linked into one program otherwise.

#include <cstdint>
#include <span>

#include "ExtendedBits.h"

struct Division {
  std::int32_t dividend, divisor;  // the divisor is never zero
};

struct ExtendedFormOperations {
  // Loads the start-up control word, as the program does first.
  void (*initialize)();
  // dividend / divisor, both converted to extended and divided: the quotient path's division.
  std::uint64_t (*divide)(std::span<const Division>);
  // The quotient path as the numeric page takes it: RoundedQuotient, SingleQuotient and
  // DoubleQuotient, each dividing afresh and checking the status for failures.
  std::uint64_t (*quotients)(std::span<const Division>);
  // The stores of an extended value: binary32, binary64, and a 64-bit integer under the rounding
  // in force.
  std::uint64_t (*toSingle)(std::span<const ExtendedBits>);
  std::uint64_t (*toDouble)(std::span<const ExtendedBits>);
  std::uint64_t (*roundToInt64)(std::span<const ExtendedBits>);
  // FloatToStr, whose digits are formed in extended arithmetic.
  std::uint64_t (*floatToStrSingles)(std::span<const float>);
  std::uint64_t (*floatToStrDoubles)(std::span<const double>);
};

extern "C" const ExtendedFormOperations* X87ExtendedForm();
extern "C" const ExtendedFormOperations* SoftExtendedForm();
