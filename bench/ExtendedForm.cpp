// The core's extended operations in the form this library is built over (VARTYPES_SOFT_EXTENDED).

#include "ExtendedForm.h"

#include <bit>
#include <string>

#include "Extended.h"
#include "FloatEnvironment.h"
#include "FloatText.h"
#include "Quotient.h"

namespace {

// Order counts, and overflow wraps modulo 2^64: from 0, folding 2 then 3 gives 65, 3 then 2 gives
// 95.
std::uint64_t Fold(std::uint64_t checksum, std::uint64_t value) { return checksum * 31 + value; }

// Folds the two parts separately, so padding bytes never reach the checksum.
std::uint64_t FoldExtended(std::uint64_t checksum, Extended value) {
  const ExtendedBits bits = BitsOfExtended(value);
  return Fold(Fold(checksum, bits.signAndExponent), bits.significand);
}

// Takes only the length and last byte, keeping the fold cheap beside the conversion: "2.5" adds 3
// + 53 = 56. The text must not be empty, since back() needs a character.
std::uint64_t Fold(std::uint64_t checksum, const std::string& text) {
  return Fold(checksum, text.size() + static_cast<unsigned char>(text.back()));
}

// value rounded to an integer under the rounding in force, as the quotient path stores it.
std::int64_t RoundToInt64(Extended value) {
#if VARTYPES_SOFT_EXTENDED
  return value.RoundToInt64();
#else
  std::int64_t integer;
  // fistpll pops the x87 stack; the "st" clobber tells the compiler that value's register is gone,
  // or its stack bookkeeping would be off by one.
  asm("fistpll %0" : "=m"(integer) : "t"(value) : "st");
  return integer;
#endif
}

// Both operands are converted before dividing, so 7 / 2 gives 3.5 rather than an integer
// division's 3.
std::uint64_t Divide(std::span<const Division> divisions) {
  std::uint64_t checksum = 0;
  for (const Division& division : divisions)
    checksum = FoldExtended(checksum, Extended(division.dividend) / Extended(division.divisor));
  return checksum;
}

std::uint64_t Quotients(std::span<const Division> divisions) {
  std::uint64_t checksum = 0;
  for (const auto [dividend, divisor] : divisions) {
    checksum = Fold(checksum, static_cast<std::uint64_t>(RoundedQuotient(dividend, divisor)));
    // Folding the bit pattern keeps results apart that compare equal, such as 0.0 and -0.0.
    checksum = Fold(checksum, std::bit_cast<std::uint32_t>(SingleQuotient(dividend, divisor)));
    checksum = Fold(checksum, std::bit_cast<std::uint64_t>(DoubleQuotient(dividend, divisor)));
  }
  return checksum;
}

// Each value of the set stored by store, its bits folded in.
template <class Store>
std::uint64_t StoreAll(std::span<const ExtendedBits> values, Store store) {
  std::uint64_t checksum = 0;
  // Rebuilding the value from its bits is part of the measured work, in both forms alike.
  for (const ExtendedBits bits : values) checksum = Fold(checksum, store(ExtendedFromBits(bits)));
  return checksum;
}

template <class Value>
std::uint64_t FloatToStrAll(std::span<const Value> values) {
  std::uint64_t checksum = 0;
  for (const Value value : values) checksum = Fold(checksum, FloatToStr(value));
  return checksum;
}

const ExtendedFormOperations kOperations{
    SysInitFPU,
    Divide,
    Quotients,
    [](std::span<const ExtendedBits> values) {
      return StoreAll(values, [](Extended value) { return std::bit_cast<std::uint32_t>(static_cast<float>(value)); });
    },
    [](std::span<const ExtendedBits> values) {
      return StoreAll(values, [](Extended value) { return std::bit_cast<std::uint64_t>(static_cast<double>(value)); });
    },
    [](std::span<const ExtendedBits> values) {
      return StoreAll(values, [](Extended value) { return static_cast<std::uint64_t>(RoundToInt64(value)); });
    },
    FloatToStrAll<float>,
    FloatToStrAll<double>,
};

}  // namespace

#if VARTYPES_SOFT_EXTENDED
// A separate name for each form lets one program link both libraries.
extern "C" [[gnu::visibility("default")]] const ExtendedFormOperations* SoftExtendedForm() { return &kOperations; }
#else
extern "C" [[gnu::visibility("default")]] const ExtendedFormOperations* X87ExtendedForm() { return &kOperations; }
#endif
