// What the explanation of one division says. The expected fractions, bits and exact decimals were
// worked out independently with exact rational arithmetic: the quotient rounded to a 64-bit
// significand, that rounded again to 24 and to 53 bits, each value's decimal expansion in full.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "FloatEnvironment.h"
#include "Quotient.h"
#include "QuotientExplanation.h"

namespace {

// What one stored single or double is expected to report. The difference is the stored value minus
// the exact quotient, a signed fraction in lowest terms, or "0" when nothing was lost: for 1/3 as
// a single, 11184811/33554432 - 1/3 = +1/100663296.
struct StoredRow {
  const char* bits;
  bool negative;
  // The raw fields, with the bias still in the exponent and no leading 1 in the fraction. For -7/2
  // as a single, 128 and 0x600000 mean 2^(128-127) * (1 + 0x600000/2^23) = 2 * 1.75 = 3.5, the
  // sign being kept apart. Both fields are 0 for a zero.
  std::uint32_t biasedExponent;
  std::uint64_t fraction;
  const char* exactValue;
  const char* difference;
};

struct ExplanationRow {
  std::int32_t dividend, divisor;
  // In lowest terms, the sign on the numerator: 10 / 4 gives 5/2 and 0 / -5 gives 0/1.
  const char* fraction;
  // The repeating group stands in parentheses, as in 0.(3); the row with the long expansion ends
  // in dots instead.
  const char* quotientDecimal;
  // Four hex digits of sign and exponent, then sixteen of significand, which stores its leading 1
  // explicitly. For 1/3 the exponent 3FFD means 2^-2.
  const char* extendedBits;
  // The rounded integer before it is cut to 32 bits, with ties going to even: -7/2 gives -4 and
  // 5/2 gives 2. The flag after it is set for INT32_MIN / -1, whose 2147483648 is one more than a
  // 32-bit integer can hold.
  const char* roundedFull;
  bool roundedWrapped;
  StoredRow single, dbl;
  // The exact quotient rounded straight to 53 bits, for comparison with dbl, which was rounded to
  // 64 bits first. The flag after it tells whether the two differ.
  const char* doubleRoundedOnceBits;
  bool doubleRoundingChanged;
};

void ExpectStored(const StoredBinary& stored, const StoredRow& row) {
  EXPECT_EQ(stored.bits, row.bits);
  EXPECT_EQ(stored.negative, row.negative);
  EXPECT_EQ(stored.biasedExponent, row.biasedExponent);
  EXPECT_EQ(stored.fraction, row.fraction);
  EXPECT_EQ(stored.exactValue, row.exactValue);
  EXPECT_EQ(stored.difference, row.difference);
}

TEST(QuotientExplanationTest, ExplainsEachStoredValue) {
  SysInitFPU();
  const ExplanationRow rows[] = {
      {1,
       3,
       "1/3",
       "0.(3)",
       "3FFDAAAAAAAAAAAAAAAB",
       "0",
       false,
       {"3EAAAAAB", false, 125, 0x2AAAAB, "0.3333333432674407958984375", "+1/100663296"},
       {"3FD5555555555555", false, 1021, 0x5555555555555, "0.333333333333333314829616256247390992939472198486328125",
        "-1/54043195528445952"},
       "3FD5555555555555",
       false},
      {2,
       3,
       "2/3",
       "0.(6)",
       "3FFEAAAAAAAAAAAAAAAB",
       "1",
       false,
       {"3F2AAAAB", false, 126, 0x2AAAAB, "0.666666686534881591796875", "+1/50331648"},
       {"3FE5555555555555", false, 1022, 0x5555555555555, "0.66666666666666662965923251249478198587894439697265625",
        "-1/27021597764222976"},
       "3FE5555555555555",
       false},
      // Negative values: the stored value's sign in its field, the difference's sign its own.
      {-1,
       3,
       "-1/3",
       "-0.(3)",
       "BFFDAAAAAAAAAAAAAAAB",
       "0",
       false,
       {"BEAAAAAB", true, 125, 0x2AAAAB, "-0.3333333432674407958984375", "-1/100663296"},
       {"BFD5555555555555", true, 1021, 0x5555555555555, "-0.333333333333333314829616256247390992939472198486328125",
        "+1/54043195528445952"},
       "BFD5555555555555",
       false},
      {-7,
       2,
       "-7/2",
       "-3.5",
       "C000E000000000000000",
       "-4",
       false,
       {"C0600000", true, 128, 0x600000, "-3.5", "0"},
       {"C00C000000000000", true, 1024, 0xC000000000000, "-3.5", "0"},
       "C00C000000000000",
       false},
      {10,
       4,
       "5/2",
       "2.5",
       "4000A000000000000000",
       "2",
       false,
       {"40200000", false, 128, 0x200000, "2.5", "0"},
       {"4004000000000000", false, 1024, 0x4000000000000, "2.5", "0"},
       "4004000000000000",
       false},
      {1,
       100000,
       "1/100000",
       "0.00001",
       "3FEEA7C5AC471B478423",
       "0",
       false,
       {"3727C5AC", false, 110, 0x27C5AC, "0.00000999999974737875163555145263671875", "-217/858993459200000"},
       {"3EE4F8B588E368F1", false, 1006, 0x4F8B588E368F1,
        "0.000010000000000000000818030539140313095458623138256371021270751953125", "+1509/1844674407370955161600000"},
       "3EE4F8B588E368F1",
       false},
      {INT32_MIN,
       -1,
       "2147483648/1",
       "2147483648",
       "401E8000000000000000",
       "2147483648",
       true,
       {"4F000000", false, 158, 0, "2147483648", "0"},
       {"41E0000000000000", false, 1054, 0, "2147483648", "0"},
       "41E0000000000000",
       false},
      {0,
       -5,
       "0/1",
       "0",
       "80000000000000000000",
       "0",
       false,
       {"80000000", true, 0, 0, "-0", "0"},
       {"8000000000000000", true, 0, 0, "-0", "0"},
       "8000000000000000",
       false},
      // The extended quotient lands on a point halfway between two doubles, which the exact
      // quotient lies just below; the tie goes to the even double above.
      {1450272376,
       1266607218,
       "725136188/633303609",
       "1.14500561451877025384202413411479...",
       "3FFF928F8B420C189C00",
       "1",
       false,
       {"3F928F8B", false, 127, 0x128F8B, "1.14500558376312255859375", "-163390477/5312535720886272"},
       {"3FF251F168418314", false, 1023, 0x251F168418314, "1.14500561451877036489577221800573170185089111328125",
        "+79185373/713036474376197574230016"},
       "3FF251F168418313",
       true},
  };
  for (const ExplanationRow& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.dividend << " / " << row.divisor);
    // The stored values come from the quotient functions rather than from the table, so a row
    // fails as well when the division itself gives other bits.
    const QuotientExplanation explanation =
        ExplainQuotient(row.dividend, row.divisor, RoundedQuotient(row.dividend, row.divisor),
                        SingleQuotient(row.dividend, row.divisor), DoubleQuotient(row.dividend, row.divisor));
    EXPECT_EQ(explanation.fraction, row.fraction);
    EXPECT_EQ(explanation.quotientDecimal, row.quotientDecimal);
    EXPECT_EQ(explanation.extendedBits, row.extendedBits);
    EXPECT_EQ(explanation.roundedFull, row.roundedFull);
    EXPECT_EQ(explanation.roundedWrapped, row.roundedWrapped);
    ExpectStored(explanation.single, row.single);
    ExpectStored(explanation.dbl, row.dbl);
    EXPECT_EQ(explanation.doubleRoundedOnceBits, row.doubleRoundedOnceBits);
    // True for the last row alone. Its extended significand 928F8B420C189C00 has 0x400 in the low
    // 11 bits that a double drops, exactly half of 0x800, and the bit above them is odd, so the
    // second rounding goes up to ...8314. The exact quotient lies just below that halfway point
    // and rounds once to ...8313.
    EXPECT_EQ(explanation.doubleRoundingChanged, row.doubleRoundingChanged);
  }
}

// The double rounded once from the exact quotient, made by the SSE unit: both operands convert to
// binary64 exactly and its division rounds once. The explanation works it out with exact
// arithmetic instead, and calls the x87 double different exactly where the two disagree.
TEST(QuotientExplanationTest, RoundingOnceAgreesWithTheSseDivision) {
  SysInitFPU();
  // The seed is fixed, so each run draws the same operands and a failing pair can be reproduced.
  std::mt19937 random(20261222);
  for (int i = 0; i < 3000; ++i) {
    // Operands of every length, so that exact, small and large quotients all occur.
    const auto dividend = static_cast<std::int32_t>(random()) >> (random() % 32);
    const std::int32_t drawn = static_cast<std::int32_t>(random()) >> (random() % 32);
    // A large shift often leaves 0, which as a divisor would raise a failure instead of giving a
    // quotient. Zero dividends stay in, so quotients of +0 and -0 are compared too.
    const std::int32_t divisor = drawn != 0 ? drawn : 1;
    const double dbl = DoubleQuotient(dividend, divisor);
    // Being volatile, the operands must be read at run time, which keeps the compiler from working
    // out the division in advance.
    const volatile double sseDividend = dividend, sseDivisor = divisor;
    const double once = sseDividend / sseDivisor;
    char onceBits[17];
    // Padded to 16 upper-case digits, the form the explanation uses; without the padding +0 would
    // print as a single 0.
    std::snprintf(onceBits, sizeof onceBits, "%016llX",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(once)));
    SCOPED_TRACE(::testing::Message() << dividend << " / " << divisor);
    const QuotientExplanation explanation =
        ExplainQuotient(dividend, divisor, RoundedQuotient(dividend, divisor), SingleQuotient(dividend, divisor), dbl);
    ASSERT_EQ(explanation.doubleRoundedOnceBits, onceBits);
    // Compared as bits because == would take +0 and -0 for the same double.
    ASSERT_EQ(explanation.doubleRoundingChanged,
              std::bit_cast<std::uint64_t>(dbl) != std::bit_cast<std::uint64_t>(once));
  }
}

TEST(QuotientExplanationTest, ReadableLines) {
  SysInitFPU();
  // The stored values are passed in as constants here, so this test depends on the explanation and
  // its wording but not on the quotient functions.
  const QuotientExplanation third = ExplainQuotient(1, 3, 0, 1.0f / 3, 1.0 / 3);
  EXPECT_EQ(ExactQuotientLines(third), std::vector<std::string>{"Exact quotient: 1 / 3 = 1/3 = 0.(3)"});
  // The denominator 100663296 is 2^25 * 3, so the decimal of the difference has 25 digits before
  // the repeating 6.
  EXPECT_EQ(SingleLines(third), (std::vector<std::string>{
                                    "Single (binary32): 0x3EAAAAAB",
                                    "Sign 0, biased exponent 125 (0x7D), fraction 0x2AAAAB",
                                    "Exact value: 0.3333333432674407958984375",
                                    "Minus the exact quotient: +1/100663296 = +0.0000000099341074625651041(6)",
                                }));
  // The third argument is the integer as kept in 32 bits: 2147483648 is 0x80000000, which reads as
  // INT32_MIN. The explanation has to find the full value from the operands.
  const QuotientExplanation wrapped = ExplainQuotient(INT32_MIN, -1, INT32_MIN, 2147483648.0f, 2147483648.0);
  EXPECT_EQ(RoundedLines(wrapped),
            (std::vector<std::string>{
                "Extended quotient: 0x401E8000000000000000",
                "Rounded to an integer, ties to even: 2147483648",
                "Kept in 32 bits: -2147483648, the low 32 bits of 2147483648, which does not fit",
            }));
  // Both literals are the full decimal expansions of the stored values, so they convert to exactly
  // the bits 3F928F8B and 3FF251F168418314.
  const QuotientExplanation twice = ExplainQuotient(1450272376, 1266607218, 1, 1.14500558376312255859375f,
                                                    1.14500561451877036489577221800573170185089111328125);
  // The verdict on double rounding is the last of the double's lines, whether or not the rounding
  // made a difference.
  EXPECT_EQ(DoubleLines(twice).back(),
            "Double rounding: the exact quotient rounded once gives 0x3FF251F168418313; rounded first to extended "
            "(0x3FFF928F8B420C189C00) and then to a double it gives 0x3FF251F168418314");
  EXPECT_EQ(DoubleLines(third).back(), "No double rounding: the exact quotient rounded once gives the same double");
}

}  // namespace
