// The exact arithmetic behind the explanations: big naturals and fractions. The expected numbers
// were worked out with an independent calculator (arbitrary-precision integers and fractions).

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "BigNatural.h"
#include "Fraction.h"

namespace {

// A one in bit `exponent` with zeros below it: PowerOfTwo(3) is 8. From 64 up the value no longer
// fits in a uint64_t, so it is built by shifting.
BigNatural PowerOfTwo(int exponent) { return BigNatural(1).ShiftedLeft(exponent); }

TEST(BigNaturalTest, ArithmeticBeyondSixtyFourBits) {
  const BigNatural a = PowerOfTwo(100) + BigNatural(12345);
  const BigNatural b(UINT64_MAX);
  const BigNatural product = a * b;
  EXPECT_EQ(product.DecimalText(), "23384026197294446689991306950957354502942632169415");
  EXPECT_EQ((b * b).DecimalText(), "340282366920938463426481119284349108225");
  EXPECT_EQ(BigNatural(5).ShiftedLeft(100).DecimalText(), "6338253001141147007483516026880");

  // 77 is smaller than b, so dividing a * b + 77 by b must give back exactly a and 77.
  const auto [quotient, remainder] = BigNatural::DivMod(product + BigNatural(77), b);
  EXPECT_EQ(quotient, a);
  EXPECT_EQ(remainder, BigNatural(77));
  const auto bySmall = BigNatural::DivMod(a, BigNatural(1000000007));
  EXPECT_EQ(bySmall.quotient.DecimalText(), "1267650591354675262013");
  EXPECT_EQ(bySmall.remainder.DecimalText(), "976383630");

  EXPECT_TRUE((product - product).IsZero());
  EXPECT_EQ(product - (product - BigNatural(1)), BigNatural(1));  // a borrow through every limb
  EXPECT_EQ(a.ShiftedRight(100), BigNatural(1));
  // The shift right drops the low three bits of a. 2^100 is a multiple of 8, so those bits are
  // 12345 % 8 = 1, and adding them back restores a.
  EXPECT_EQ(a.ShiftedRight(3).ShiftedLeft(3) + BigNatural(12345 % 8), a);
  // The top bit of 2^100 + 12345 is bit 100, and counting from bit 0 makes 101 bits.
  EXPECT_EQ(a.BitLength(), 101);
  // 243 is 3^5 and 19683 is 3^9, so the common part is the smaller power of each prime, 2^40 *
  // 3^5; the 7 divides one side only.
  EXPECT_EQ(BigNatural::Gcd(PowerOfTwo(70) * BigNatural(243), PowerOfTwo(40) * BigNatural(19683 * 7)).DecimalText(),
            "267181325549568");
  EXPECT_LT(b, a);
  EXPECT_GT(a, b);
}

// The decimal digits of a 128-bit value, one division by ten at a time.
std::string DecimalOf(unsigned __int128 value) {
  std::string digits;
  // The test comes after the first digit, so zero gives "0" rather than empty text.
  do digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
  while ((value /= 10) != 0);
  return digits;
}

TEST(BigNaturalTest, AgreesWithTheCompilersExact128BitArithmetic) {
  // The fixed seed gives the same pairs on every run, so a mismatch can be repeated.
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 20000; ++i) {
    // Mostly full 64-bit values, some short ones so that carries and single limbs show up too.
    const std::uint64_t a = random() >> (random() % 64), b = (random() >> (random() % 64)) | 1;
    // b is odd, hence never zero, and c is below b. That makes a and c the one quotient and
    // remainder of a * b + c divided by b, which the DivMod checks below rely on.
    const std::uint64_t c = random() % b;
    // One factor is widened before multiplying, or the product would wrap at 64 bits. Even with
    // the largest a, b and c, product + c stays below 2^128.
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    SCOPED_TRACE(::testing::Message() << a << " * " << b << " + " << c);
    const BigNatural big = BigNatural(a) * BigNatural(b) + BigNatural(c);
    ASSERT_EQ(big.DecimalText(), DecimalOf(product + c));
    const auto [quotient, remainder] = BigNatural::DivMod(big, BigNatural(b));
    ASSERT_EQ(quotient, BigNatural(a));
    ASSERT_EQ(remainder, BigNatural(c));
    ASSERT_EQ(big - BigNatural(a) * BigNatural(b), BigNatural(c));
    ASSERT_EQ(BigNatural(a) < BigNatural(b), a < b);
    // The shift by 64 leaves the upper half of the 128-bit value, which fits in 64 bits, so Low64
    // loses nothing.
    ASSERT_EQ(big.ShiftedRight(64).Low64(), static_cast<std::uint64_t>((product + c) >> 64));
  }
}

// A one followed by nothing but zeros shows a conversion that takes several digits at a time and
// forgets to pad the lower groups.
TEST(BigNaturalTest, DecimalTextKeepsInnerZeros) {
  EXPECT_EQ(BigNatural().DecimalText(), "0");
  EXPECT_EQ(BigNatural(1000000000).DecimalText(), "1000000000");
  EXPECT_EQ(BigNatural(1000000000000000000).DecimalText(), "1000000000000000000");
  EXPECT_EQ(BigNatural(UINT64_MAX).DecimalText(), "18446744073709551615");
}

TEST(FractionTest, LowestTermsAndSign) {
  const struct {
    std::int64_t numerator, denominator;
    const char* text;
  } rows[] = {
      {10, 4, "5/2"},
      {3, -6, "-1/2"},
      {-3, -6, "1/2"},
      {0, -5, "0/1"},
      {-2147483648, -1, "2147483648/1"},
      {INT64_MIN, 1, "-9223372036854775808/1"},
  };
  // The sign ends up on the numerator whichever side brought it, and zero has no sign and the
  // denominator 1. The magnitude of INT64_MIN, 2^63, does not fit in an int64_t.
  for (const auto& row : rows) EXPECT_EQ(Fraction(row.numerator, row.denominator).Text(), row.text);
  // The arguments are sign, significand and binary exponent: 3 * 2^-1 is 3/2, and -(3 * 2^2) is
  // -12.
  EXPECT_EQ(Fraction::OfBinary(false, 3, -1).Text(), "3/2");
  EXPECT_EQ(Fraction::OfBinary(true, 3, 2).Text(), "-12/1");
}

TEST(FractionTest, Subtraction) {
  const struct {
    Fraction a, b;
    const char* difference;
  } rows[] = {
      {{1, 3}, {1, 2}, "-1/6"},   {{-1, 3}, {1, 6}, "-1/2"}, {{1, 2}, {-1, 3}, "5/6"},
      {{-1, 2}, {-1, 3}, "-1/6"}, {{1, 2}, {1, 2}, "0/1"},
  };
  for (const auto& row : rows) EXPECT_EQ((row.a - row.b).Text(), row.difference);
}

TEST(FractionTest, DecimalTextMarksTheRepetitionOrCuts) {
  const struct {
    Fraction value;
    // Limits the digits after the point. 1/7 repeats after six digits, so a limit of 6 shows the
    // whole period in brackets and 5 cuts it with dots. A cut does not round: -0.125 at two digits
    // is -0.12...
    int maxDigits;
    const char* text;
  } rows[] = {
      {{1, 3}, 10, "0.(3)"},     {{1, 6}, 10, "0.1(6)"}, {{22, 7}, 10, "3.(142857)"}, {{1, 7}, 6, "0.(142857)"},
      {{1, 7}, 5, "0.14285..."}, {{-1, 8}, 3, "-0.125"}, {{-1, 8}, 2, "-0.12..."},    {{5, 2}, 1, "2.5"},
      {{0, 1}, 3, "0"},          {{-7, 1}, 3, "-7"},     {{1, 100000}, 5, "0.00001"}, {{1, 12}, 3, "0.08(3)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value.Text());
    EXPECT_EQ(row.value.DecimalText(row.maxDigits), row.text);
  }
  // Counts the zeros between the point and the first other digit: 1/20 is 0.05, so one; 1/100000
  // is 0.00001, so four.
  EXPECT_EQ(Fraction(1, 20).LeadingFractionZeros(), 1);
  EXPECT_EQ(Fraction(1, 100000).LeadingFractionZeros(), 4);
  EXPECT_EQ(Fraction(1, 3).LeadingFractionZeros(), 0);
  EXPECT_EQ(Fraction(3, 2).LeadingFractionZeros(), 0);
}

TEST(FractionTest, RoundingGoesToTheNearestAndTiesToEven) {
  const struct {
    Fraction value;
    const char* whole;
  } wholes[] = {{{5, 2}, "2"}, {{7, 2}, "4"},  {{1, 2}, "0"}, {{3, 2}, "2"},
                {{7, 3}, "2"}, {{-5, 2}, "2"}, {{8, 3}, "3"}};
  // Halves go to the even neighbour, 5/2 down to 2 and 7/2 up to 4. The sign is dropped, so -5/2
  // gives 2 as well.
  for (const auto& row : wholes) EXPECT_EQ(row.value.RoundedMagnitude().DecimalText(), row.whole) << row.value.Text();

  // An odd numerator just below 2^25 needs 25 bits, one more than the 24 kept, so it lies exactly
  // halfway between two candidates.
  const std::int64_t two25 = std::int64_t{1} << 25;
  const struct {
    Fraction value;
    int bits;
    std::uint64_t significand;
    int exponent;
  } rows[] = {
      {{1, 3}, 24, 0xAAAAAB, -25},              // 0xAAAAAA.AAA... rounds up
      {{two25 - 1, two25}, 24, 0x800000, -23},  // a tie on an odd significand carries out: 1.0
      {{two25 - 3, two25}, 24, 0xFFFFFE, -24},  // a tie on an even significand stays
      {{7, 1}, 2, 2, 2},                        // 3.5 * 2 ties up to 4 * 2
      {{-3, 1}, 2, 3, 0},                       // the sign plays no part
      {{1, 100000}, 53, 0x14F8B588E368F1, -69},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value.Text());
    // The rounded value is significand * 2^exponent, with the significand filling all the bits
    // asked for. When 0xFFFFFF rounds up to 0x1000000, a bit too long, it becomes 0x800000 and the
    // exponent rises from -24 to -23.
    const Fraction::Binary rounded = row.value.RoundedToBits(row.bits);
    EXPECT_EQ(rounded.significand, row.significand);
    EXPECT_EQ(rounded.exponent, row.exponent);
  }
}

}  // namespace
