#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "FloatDigits.h"
#include "FloatEnvironment.h"
#include "FloatUnit.h"

namespace {

struct FieldRow {
  Extended value;  // already widened from its kind
  TFloatValue kind;
  int width;
  int decimals;
  std::string expected;
};

std::string Blanks(int count) { return std::string(count, ' '); }

void ExpectFields(const FieldRow* begin, const FieldRow* end) {
  for (const FieldRow* row = begin; row != end; ++row) {
    SCOPED_TRACE(::testing::Message() << "row " << (row - begin) << ", expected <" << row->expected << ">");
    EXPECT_EQ(FloatToFieldStr(row->width, row->decimals, row->value, row->kind), row->expected);
  }
}

class FloatDigitsTest : public ::testing::Test {
 protected:
  void SetUp() override { SysInitFPU(); }
};

TEST_F(FloatDigitsTest, DigitBudgetsAndFieldWidths) {
  const FieldRow rows[] = {
      {1.0f / 3, fvSingle, 0, 10, "0.3333333433"},
      {1.0f / 3, fvSingle, 21, -1, Blanks(6) + "3.333333433E-01"},
      {1.0 / 3, fvDouble, 0, 15, "0.333333333333333"},
      {1.0 / 3, fvDouble, 22, -1, " 3.33333333333333E-001"},
      {2.5f, fvSingle, 0, 10, "2.5000000000"},
      {2.5f, fvSingle, 21, -1, Blanks(6) + "2.500000000E+00"},
      {2.5, fvDouble, 0, 15, "2.500000000000000"},
      {2.5, fvExtended, 0, 17, "2.50000000000000000"},
      {2.5, fvExtended, 25, -1, " 2.5000000000000000E+0000"},
      // Decimals beyond the budget are lowered to it.
      {2.5f, fvSingle, 0, 15, "2.5000000000"},
      // A narrow exponent field shortens the mantissa, to no fewer than two digits.
      {1.0 / 3, fvDouble, 12, -1, " 3.3333E-001"},
      {1.0 / 3, fvDouble, 1, -1, " 3.3E-001"},
  };
  ExpectFields(std::begin(rows), std::end(rows));
}

TEST_F(FloatDigitsTest, ToleranceBelowPowersOfTen) {
  const FieldRow rows[] = {
      // 9999999 / 10^7 = 0.9999999 lies above 1 - c: an eighth integer digit, 0.
      {9999999.0f, fvSingle, 0, 10, "09999999.0000000000"},
      {9999999.0f, fvSingle, 21, -1, Blanks(6) + "0.999999900E+07"},
      // The scaled fraction 0.0999999975 lies in [0.1 - c, 0.1): the first digit is 0.
      {1e-5f, fvSingle, 0, 10, "0.0000100000"},
      {1e-5f, fvSingle, 21, -1, Blanks(6) + "0.999999975E-05"},
      // The double tolerance is below half a unit of the fifteenth digit: it rounds up to 1.
      {1e-5, fvDouble, 22, -1, " 1.00000000000000E-005"},
  };
  ExpectFields(std::begin(rows), std::end(rows));
}

TEST_F(FloatDigitsTest, Rounding) {
  const FieldRow rows[] = {
      // With no decimals a half rounds away from zero: the half is added before truncation.
      {2.5f, fvSingle, 0, 0, "3"},
      {1.5f, fvSingle, 0, 0, "2"},
      {0.5, fvDouble, 0, 0, "1"},
      {0.4f, fvSingle, 0, 0, "0"},
      // The carry runs through every digit into the guard.
      {99.5, fvDouble, 0, 0, "100"},
      // A single gets no nudge: 0.125 + 0.005 rounds to just below 0.13.
      {0.125, fvDouble, 0, 2, "0.13"},
      {0.125f, fvSingle, 0, 2, "0.12"},
      // The budget runs out inside the integer part: the first digit not written rounds.
      {123456789012345678.0, fvDouble, 0, 15, "123456789012346000.000000000000000"},
      {0.9999999999999999, fvDouble, 0, 15, "1.000000000000000"},
  };
  ExpectFields(std::begin(rows), std::end(rows));
}

TEST_F(FloatDigitsTest, SignsZerosAndSpecialValues) {
  const Extended infinity = kInfinity;
  const FieldRow rows[] = {
      {-0.0f, fvSingle, 0, 10, "-0.0000000000"},
      {0.0, fvDouble, 0, 15, "0.000000000000000"},
      {0.0, fvDouble, 22, -1, " 0.00000000000000E+000"},
      {-0.001, fvDouble, 0, 2, "-0.00"},
      {-2.5, fvDouble, 0, 15, "-2.500000000000000"},
      {-1.0f / 3, fvSingle, 21, -1, Blanks(5) + "-3.333333433E-01"},
      {infinity, fvDouble, 21, -1, Blanks(17) + "+Inf"},
      {-infinity, fvDouble, 6, 10, "  -Inf"},
      {kQuietNaN, fvDouble, 0, 15, "Nan"},
      {-kQuietNaN, fvSingle, 5, -1, "  Nan"},
      // Not a number whatever its significand, as long as something lies below the integer bit.
      {ExtendedFromBits({0xFFFF, 0x8000000000000001}), fvExtended, 0, 17, "Nan"},
  };
  ExpectFields(std::begin(rows), std::end(rows));
}

TEST_F(FloatDigitsTest, LargeAndSmallExponents) {
  const FieldRow rows[] = {
      // Beyond 10^35 fixed notation gives way to exponent notation, sign slot and all.
      {1e36, fvDouble, 0, 15, " 1.00000000000000E+036"},
      {9.99e35, fvDouble, 0, 15, "999" + std::string(33, '0') + "." + std::string(15, '0')},
      // Far below one: the leading zeros are counted, not written, in exponent notation.
      {1e-300, fvDouble, 22, -1, " 1.00000000000000E-300"},
      {1e-300, fvDouble, 0, 15, "0.000000000000000"},
      {4.9406564584124654e-324, fvDouble, 22, -1, " 4.94065645841247E-324"},
      {1.7976931348623157e308, fvDouble, 22, -1, " 1.79769313486232E+308"},
  };
  ExpectFields(std::begin(rows), std::end(rows));
}

TEST_F(FloatDigitsTest, LeavesTheEnvironmentAsItWas) {
  FloatToFieldStr(0, 15, 2.0 / 3, fvDouble);
  EXPECT_EQ(Get8087CW(), 0x1332);
  // Under a caller's rounding toward zero the digits are still truncated exactly.
  Set8087CW(0x1F32);
  EXPECT_EQ(FloatToFieldStr(0, 15, 2.5, fvDouble), "2.500000000000000");
  EXPECT_EQ(Get8087CW(), 0x1F32);
  Default8087CW = 0x1332;
  SysInitFPU();
}

TEST_F(FloatDigitsTest, AWideFieldIsCutAt255Bytes) { EXPECT_EQ(FloatToFieldStr(300, 15, 2.5, fvDouble).size(), 255u); }

}  // namespace
