/*
 * Checks the integer, single and double quotients of two 32-bit integers against fixed results.
 * Rows of operands pass through one helper that runs all three divisions and compares the floating
 * results bit by bit. The remaining tests cover zero divisors and the state of the floating-point
 * unit: what a failed division leaves behind, flags raised beforehand and a changed rounding
 * direction. Each test starts from a freshly initialized unit, and the one that changes the
 * control word has to put the default back itself.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "Failures.h"
#include "FloatEnvironment.h"
#include "FloatUnit.h"
#include "Quotient.h"

namespace {

class QuotientTest : public ::testing::Test {
 protected:
  void SetUp() override { SysInitFPU(); }
};

struct QuotientRow {
  std::int32_t dividend;
  std::int32_t divisor;
  std::int32_t rounded;
  // Kept as bits so that -0 and +0 count as different and a result one unit off in the last place
  // is noticed.
  std::uint32_t singleBits;
  std::uint64_t doubleBits;
};

void ExpectQuotients(const QuotientRow& row) {
  SCOPED_TRACE(::testing::Message() << row.dividend << " / " << row.divisor);
  EXPECT_EQ(RoundedQuotient(row.dividend, row.divisor), row.rounded);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(SingleQuotient(row.dividend, row.divisor)), row.singleBits);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(DoubleQuotient(row.dividend, row.divisor)), row.doubleBits);
}

TEST_F(QuotientTest, HalvesRoundToEven) {
  const QuotientRow rows[] = {
      {7, 2, 4, 0x40600000, 0x400C000000000000},    // 3.5
      {5, 2, 2, 0x40200000, 0x4004000000000000},    // 2.5
      {-5, 2, -2, 0xC0200000, 0xC004000000000000},  // -2.5
      {-7, 2, -4, 0xC0600000, 0xC00C000000000000},  // -3.5
      {1, 2, 0, 0x3F000000, 0x3FE0000000000000},    // 0.5
      {3, 2, 2, 0x3FC00000, 0x3FF8000000000000},    // 1.5
      {2, 3, 1, 0x3F2AAAAB, 0x3FE5555555555555},   {1, 3, 0, 0x3EAAAAAB, 0x3FD5555555555555},
      {6, 3, 2, 0x40000000, 0x4000000000000000},
  };
  for (const QuotientRow& row : rows) ExpectQuotients(row);
}

// Just below 2^31 singles lie 128 apart, so 2147483647 goes up to 2^31. 1 / 2147483647 is about
// 2^-31 * (1 + 2^-31): the double keeps the small term as fraction bit 21, the single loses it.
TEST_F(QuotientTest, CornerCases) {
  const QuotientRow rows[] = {
      // binary32 cannot hold 2147483647: the single is 2^31.
      {2147483647, 1, 2147483647, 0x4F000000, 0x41DFFFFFFFC00000},
      // The one quotient outside 32 bits: 2^31, whose low 32 bits read -2^31.
      {-2147483648, -1, -2147483648, 0x4F000000, 0x41E0000000000000},
      // Zero keeps the sign of the quotient in the floating forms only.
      {0, -5, 0, 0x80000000, 0x8000000000000000},
      {0, 5, 0, 0x00000000, 0x0000000000000000},
      {1, 2147483647, 0, 0x30000000, 0x3E00000000200000},
  };
  for (const QuotientRow& row : rows) ExpectQuotients(row);
}

TEST_F(QuotientTest, DoubleIsRoundedTwice) {
  // The extended quotient lands on a binary64 tie that the exact quotient is just off, and the tie
  // goes to the even neighbour: one unit above the once-rounded ...8313 and ...1FCB. The singles
  // equal the once-rounded exact quotients.
  const QuotientRow rows[] = {
      {1450272376, 1266607218, 1, 0x3F928F8B, 0x3FF251F168418314},
      {1746106086, -1040569186, -2, 0xBFD6C9AE, 0xBFFAD935C2241FCC},
  };
  for (const QuotientRow& row : rows) ExpectQuotients(row);
}

struct FailureRow {
  std::int32_t dividend;
  std::int32_t divisor;
  const char* className;
  const char* message;
};

TEST_F(QuotientTest, ZeroDivisorFailsAndLeavesTheEnvironmentClean) {
  const FailureRow rows[] = {
      {1, 0, "EDivByZero", "Division by zero"},
      {-1, 0, "EDivByZero", "Division by zero"},
      {-2147483648, 0, "EDivByZero", "Division by zero"},
      {0, 0, "EInvalidOp", "Invalid floating point operation"},
  };
  using Division = double (*)(std::int32_t, std::int32_t);
  // Lambdas without captures convert to plain function pointers, and widening to double is exact,
  // so one loop can run all three forms.
  const Division forms[] = {
      [](std::int32_t a, std::int32_t b) { return double(RoundedQuotient(a, b)); },
      [](std::int32_t a, std::int32_t b) { return double(SingleQuotient(a, b)); },
      DoubleQuotient,
  };
  for (const FailureRow& row : rows) {
    for (const Division divide : forms) {
      SCOPED_TRACE(::testing::Message() << row.dividend << " / " << row.divisor);
      // The assignment takes place only if the division returns, so this value must survive a
      // failure.
      double stored = -12345;
      try {
        stored = divide(row.dividend, row.divisor);
        ADD_FAILURE() << "no failure raised";
      } catch (const Exception& failure) {
        EXPECT_EQ(failure.ClassName(), row.className);
        EXPECT_EQ(failure.Message(), row.message);
      }
      EXPECT_EQ(stored, -12345) << "something of the failed quotient was stored";
      EXPECT_EQ(Get8087CW(), 0x1332);
      // Status flags are sticky: one left set could be charged to a later operation. The 6 / 3
      // that follows shows the unit still divides normally.
      EXPECT_EQ(UnitStatusFlags() & (fcZeroDivide | fcInvalid), 0);
      ExpectQuotients({6, 3, 2, 0x40000000, 0x4000000000000000});
    }
  }
}

// 1/3 is inexact in binary and raises the precision flag, whose exception the control word 0x1332
// masks.
TEST_F(QuotientTest, InexactQuotientRaisesNothing) { EXPECT_NO_THROW(DoubleQuotient(1, 3)); }

TEST_F(QuotientTest, FlagLeftByOtherCodeIsNotBlamedOnTheDivision) {
  LeaveFlagsRaised();
  EXPECT_EQ(RoundedQuotient(7, 2), 4);
}

TEST_F(QuotientTest, RoundingFollowsTheControlWordInForce) {
  // Toward zero: 7 / 2 rounds to 3, and 2 / 3 to the single just below the nearest one.
  Set8087CW(0x1F32);
  EXPECT_EQ(RoundedQuotient(7, 2), 3);
  // The significand of 2/3 is the endless pattern AAAAAA.AAA..., which rounds to AAAAAB at nearest
  // and is cut to AAAAAA toward zero.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(SingleQuotient(2, 3)), 0x3F2AAAAAu);
  // The default is restored before the unit is initialized again, so later tests round to nearest.
  // The checks above use EXPECT, which carries on after a mismatch, so a failed one still gets
  // here.
  Default8087CW = 0x1332;
  SysInitFPU();
}

}  // namespace
