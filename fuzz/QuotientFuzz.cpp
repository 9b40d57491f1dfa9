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

#include "ExactQuotient.h"
#include "Failures.h"
#include "FloatEnvironment.h"
#include "FuzzCheck.h"
#include "Quotient.h"

namespace {

using exact_quotient::ExactQuotient;
using exact_quotient::Expected;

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
