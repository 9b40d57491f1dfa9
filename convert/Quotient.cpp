#include "Quotient.h"

#include "Extended.h"
#include "FloatEnvironment.h"

namespace {

// What one division leaves in the three stores.
struct QuotientStores {
  Extended extended;
  std::int64_t rounded;
  float single;
  double dbl;
};

#if VARTYPES_SOFT_EXTENDED

// Divides dividend by divisor in extended precision and stores the quotient three ways: both
// operands convert exactly; the quotient rounds once to the 64-bit significand; then it rounds to
// an integer under the rounding in force (nearest, ties to even) and to binary32 and binary64,
// each once from extended. The flags are cleared first so that a flag left by unrelated code is
// not blamed on this division, and read straight after it; a failure raises before any store.
QuotientStores Divide(std::int32_t dividend, std::int32_t divisor) {
  SoftExtended::ClearStatusFlags();
  const SoftExtended quotient = SoftExtended(dividend) / SoftExtended(divisor);
  RaiseFloatConditions(SoftExtended::StatusFlags());
  return {quotient, quotient.RoundToInt64(), static_cast<float>(quotient), static_cast<double>(quotient)};
}

#else

// Divides dividend by divisor in extended precision and stores the quotient three ways.
//
// The whole sequence is one asm statement on purpose: the compiler moves ordinary floating-point
// operations across a separate status test (at -O2 a division placed before fetestexcept went
// unseen), but it cannot split or reorder the inside of an asm. The flags are cleared first so that
// a flag left by unrelated code is not blamed on this division, and the status is read straight
// after it, before the stores add flags of their own (a store of a NaN flags invalid).
//   fild/fidiv: both operands convert exactly; one rounding to the 64-bit significand.
//   fstp m80: the extended quotient itself, unchanged.
//   fistp: round to an integer under the rounding control in force (nearest, ties to even).
//   fstp m32 / m64: round the extended quotient to binary32 and binary64, each once from extended.
// If the status flags a failure the stores are garbage and are dropped: RaiseFloatConditions()
// throws before anything is returned.
QuotientStores Divide(std::int32_t dividend, std::int32_t divisor) {
  QuotientStores stores;
  std::uint16_t status;
  asm volatile(
      "fnclex\n\t"
      "fildl %[dividend]\n\t"
      "fidivl %[divisor]\n\t"
      "fnstsw %[status]\n\t"
      "fld %%st(0)\n\t"
      "fstpt %[extended]\n\t"
      "fld %%st(0)\n\t"
      "fistpll %[rounded]\n\t"
      "fld %%st(0)\n\t"
      "fstps %[single]\n\t"
      "fstpl %[dbl]"
      : [status] "=a"(status), [extended] "=m"(stores.extended), [rounded] "=m"(stores.rounded),
        [single] "=m"(stores.single), [dbl] "=m"(stores.dbl)
      : [dividend] "m"(dividend), [divisor] "m"(divisor)
      : "st", "st(1)", "memory");
  RaiseFloatConditions(status);
  return stores;
}

#endif

}  // namespace

std::int32_t RoundedQuotient(std::int32_t dividend, std::int32_t divisor) {
  // The low 32 bits, with no range check: 2147483648 reads as -2147483648.
  return static_cast<std::int32_t>(Divide(dividend, divisor).rounded);
}

Extended ExtendedQuotient(std::int32_t dividend, std::int32_t divisor) { return Divide(dividend, divisor).extended; }

float SingleQuotient(std::int32_t dividend, std::int32_t divisor) { return Divide(dividend, divisor).single; }

double DoubleQuotient(std::int32_t dividend, std::int32_t divisor) { return Divide(dividend, divisor).dbl; }
