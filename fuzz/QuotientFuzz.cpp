// Fuzzes the three quotient functions and the floating-point environment against exact rational
// arithmetic. The input is a run of 8-byte records, each a dividend and a divisor (little-endian
// 32-bit signed); a short last record is padded with zero bytes. For every record, in order:
//   - a nonzero divisor: RoundedQuotient, SingleQuotient and DoubleQuotient give, bit for bit, the
//     exact quotient rounded to a 64-bit significand (to nearest, ties to even) and that rounded
//     again to an integer (low 32 bits), to binary32 and to binary64; a zero quotient has the sign
//     of the divisor;
//   - a zero divisor: each function raises EDivByZero "Division by zero", or EInvalidOp "Invalid
//     floating point operation" for 0 / 0, and afterwards the control word is the default again and
//     no failure condition is left flagged, so that one failure cannot leak into the next record.
// Any mismatch aborts, which libFuzzer reports as a crash with the input that caused it.

#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "Failures.h"
#include "FloatEnvironment.h"
#include "Quotient.h"

namespace {

using Wide = unsigned __int128;

void Require(bool condition) {
  if (!condition) std::abort();
}

// A value significand * 2^exponent, exactly.
struct Binary {
  Wide significand;
  int exponent;
};

// Rounds significand * 2^exponent to an integer multiple of 2^(exponent + dropped): to nearest,
// ties to the even multiple.
Binary DropBits(Binary value, int dropped) {
  if (dropped <= 0) return value;
  const Wide unit = Wide{1} << dropped;
  Wide kept = value.significand >> dropped;
  const Wide rest = value.significand & (unit - 1);
  const Wide half = unit >> 1;
  if (rest > half || (rest == half && (kept & 1) != 0)) kept += 1;
  return {kept, value.exponent + dropped};
}

int BitLength(Wide value) {
  int bits = 0;
  for (; value != 0; value >>= 1) bits += 1;
  return bits;
}

// magnitude / divisor (both nonzero) rounded to a 64-bit significand, to nearest, ties to even.
Binary ExtendedQuotient(std::uint64_t magnitude, std::uint64_t divisor) {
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
double ToPrecision(Binary extended, int bits) {
  const Binary rounded = DropBits(extended, BitLength(extended.significand) - bits);
  return std::ldexp(static_cast<double>(rounded.significand), rounded.exponent);
}

struct Expected {
  std::int32_t rounded;
  float single;
  double dbl;
};

Expected ExactQuotient(std::int32_t dividend, std::int32_t divisor) {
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

template <class Value>
bool SameBits(Value a, Value b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A call on a zero divisor: the failure of 0 / 0 or of x / 0, then a clean environment.
template <class Call>
void RequireFailure(Call call, std::int32_t dividend) {
  const std::string_view wantedClass = dividend == 0 ? "EInvalidOp" : "EDivByZero";
  const std::string_view wantedMessage = dividend == 0 ? "Invalid floating point operation" : "Division by zero";
  bool raised = false;
  try {
    call();
  } catch (const Exception& failure) {
    raised = true;
    Require(failure.ClassName() == wantedClass);
    Require(failure.Message() == wantedMessage);
  }
  Require(raised);
  Require(Get8087CW() == Default8087CW);
  Require(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool environment = (SysInitFPU(), true);
  (void)environment;
  for (std::size_t offset = 0; offset < size; offset += 8) {
    std::uint8_t record[8] = {};
    std::memcpy(record, data + offset, size - offset < 8 ? size - offset : 8);
    std::int32_t dividend, divisor;
    std::memcpy(&dividend, record, 4);
    std::memcpy(&divisor, record + 4, 4);

    if (divisor == 0) {
      RequireFailure([&] { RoundedQuotient(dividend, divisor); }, dividend);
      RequireFailure([&] { SingleQuotient(dividend, divisor); }, dividend);
      RequireFailure([&] { DoubleQuotient(dividend, divisor); }, dividend);
      continue;
    }
    const Expected expected = ExactQuotient(dividend, divisor);
    Require(RoundedQuotient(dividend, divisor) == expected.rounded);
    Require(SameBits(SingleQuotient(dividend, divisor), expected.single));
    Require(SameBits(DoubleQuotient(dividend, divisor), expected.dbl));
  }
  return 0;
}
