#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "FloatEnvironment.h"
#include "FloatText.h"
#include "FloatUnit.h"
#include "LiteralGeneralFormat.h"
#include "Quotient.h"

namespace {

TFormatSettings WithSeparator(char separator) {
  TFormatSettings settings;
  settings.DecimalSeparator = separator;
  return settings;
}

// The text with every "." replaced by separator.
std::string Separated(std::string text, char separator) {
  for (char& c : text)
    if (c == '.') c = separator;
  return text;
}

class FloatTextTest : public ::testing::Test {
 protected:
  void SetUp() override { SysInitFPU(); }
};

struct QuotientTextRow {
  std::int32_t dividend;
  std::int32_t divisor;
  const char* single;
  const char* dbl;
};

// Quotients of the numeric page, divided as the page divides, then written.
const QuotientTextRow kQuotientTexts[] = {
    {1, 3, "0.3333333433", "0.33333333333333"},
    {2, 3, "0.6666666865", "0.66666666666666"},
    {1, 7, "0.1428571492", "0.14285714285714"},
    {22, 7, "3.142857075", "3.14285714285714"},
    {10, 4, "2.5", "2.5"},
    {-7, 2, "-3.5", "-3.5"},
    {0, 5, "0", "0"},
    {0, -5, "-0", "-0"},
    {1, 10, "0.1000000015", "0.1"},
    {1, 100, "0.0099999998", "0.01"},
    {9, 10, "0.8999999762", "0.9"},
    {1000000, 3, "333333.3438", "333333.333333333"},
    {2147483647, 3, "715827904", "715827882.333333"},
    {2147483647, 1, "2147483648", "2147483647"},
    {-2147483648, -1, "2147483648", "2147483648"},
    {123456789, 10, "12345679", "12345678.9"},
    {1, 65536, "0.0000152588", "0.00001525878906"},
    {1, 99999, "0.0000100001", "0.0000100001"},
    {1, 100000, "0.999999975E-5", "0.00001"},
    {1, 200000, "4.999999874E-6", "5E-6"},
    {1, 1000000, "0.999999997E-6", "1E-6"},
    {1, 2147483647, "4.656612873E-10", "4.6566128752458E-10"},
    {9999999, 1, "09999999", "9999999"},
    {99999990, 1, "099999992", "99999990"},
    {9999999, 100, "099999.9922", "99999.99"},
    {9999999, 1000000, "09.99999905", "9.999999"},
};

TEST_F(FloatTextTest, QuotientsOfTheNumericPage) {
  for (const char separator : {'.', ','}) {
    const TFormatSettings settings = WithSeparator(separator);
    for (const QuotientTextRow& row : kQuotientTexts) {
      SCOPED_TRACE(::testing::Message() << row.dividend << " / " << row.divisor << " with '" << separator << "'");
      EXPECT_EQ(FloatToStr(SingleQuotient(row.dividend, row.divisor), settings), Separated(row.single, separator));
      EXPECT_EQ(FloatToStr(DoubleQuotient(row.dividend, row.divisor), settings), Separated(row.dbl, separator));
    }
  }
}

// FloatToStr against the general format's literal steps, which give the table's texts too, on what
// the numeric page shows (quotients of random pairs of every size) and on random bit patterns of a
// single and a double.
TEST_F(FloatTextTest, AgreesWithTheLiteralStepsOnQuotientsAndRandomPatterns) {
  for (const QuotientTextRow& row : kQuotientTexts) {
    SCOPED_TRACE(::testing::Message() << row.dividend << " / " << row.divisor);
    EXPECT_EQ(literal_digits::GeneralFormat(SingleQuotient(row.dividend, row.divisor), fvSingle, '.'), row.single);
    EXPECT_EQ(literal_digits::GeneralFormat(DoubleQuotient(row.dividend, row.divisor), fvDouble, '.'), row.dbl);
  }
  std::mt19937_64 random(20261222);
  // A 32-bit integer of a random number of bits, of either sign.
  const auto operand = [&random] { return static_cast<std::int32_t>(random() >> (32 + random() % 32)); };
  int mismatches = 0;
  const auto compare = [&mismatches](auto value, TFloatValue kind, char separator) {
    const std::string expected = literal_digits::GeneralFormat(value, kind, separator);
    const std::string actual = FloatToStr(value, WithSeparator(separator));
    if (actual == expected) return;
    ++mismatches;
    ADD_FAILURE() << std::hexfloat << value << ": <" << actual << "> where the literal steps give <" << expected << ">";
  };
  for (int i = 0; i < 100000 && mismatches < 10; ++i) {
    const char separator = i % 2 ? ',' : '.';
    const std::int32_t dividend = operand(), divisor = operand() | 1;
    const std::uint64_t pattern = random();
    compare(SingleQuotient(dividend, divisor), fvSingle, separator);
    compare(DoubleQuotient(dividend, divisor), fvDouble, separator);
    compare(std::bit_cast<float>(static_cast<std::uint32_t>(pattern)), fvSingle, separator);
    compare(std::bit_cast<double>(pattern), fvDouble, separator);
  }
}

struct DoubleTextRow {
  double value;
  const char* expected;
};

TEST_F(FloatTextTest, DoubleCornerCases) {
  const double nearestToTenThousandth = 0.00001;
  const DoubleTextRow rows[] = {
      {std::numeric_limits<double>::quiet_NaN(), "Nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "Nan"},
      {std::numeric_limits<double>::infinity(), "+Inf"},
      {-std::numeric_limits<double>::infinity(), "-Inf"},
      {0.0, "0"},
      {-0.0, "-0"},
      // Around the too-small threshold: the double nearest to 0.00001 lies above it; the next one
      // below is too small, and its fifteen digits round up to 1.
      {nearestToTenThousandth, "0.00001"},
      {std::nextafter(nearestToTenThousandth, 0.0), "1E-5"},
      // Long integer parts: a minus sign counts against the precision.
      {999999999999999.0, "999999999999999"},
      {1e15, "1E15"},
      {123456789012345.0, "123456789012345"},
      {-123456789012345.0, "-1.23456789012345E14"},
      {1e14, "100000000000000"},
      {-1e14, "-1E14"},
      {-99999999999999.9, "-99999999999999.9"},
      // Far out.
      {1e-300, "1E-300"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {1.7976931348623157e308, "1.79769313486232E308"},
  };
  for (const DoubleTextRow& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(FloatToStr(row.value, WithSeparator('.')), row.expected);
  }
}

struct SingleTextRow {
  float value;
  const char* expected;
};

TEST_F(FloatTextTest, LargeSingles) {
  const SingleTextRow rows[] = {
      {1e15f, "0.999999987E15"},
      {123456789012345.0f, "123456788100000"},
      {-1e14f, "-1.000000004E14"},
      {std::numeric_limits<float>::quiet_NaN(), "Nan"},
      {-std::numeric_limits<float>::infinity(), "-Inf"},
  };
  for (const SingleTextRow& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(FloatToStr(row.value, WithSeparator('.')), row.expected);
  }
}

TEST_F(FloatTextTest, CommaSeparator) {
  const TFormatSettings comma = WithSeparator(',');
  EXPECT_EQ(FloatToStr(2.5, comma), "2,5");
  EXPECT_EQ(FloatToStr(1.0 / 3, comma), "0,33333333333333");
  EXPECT_EQ(FloatToStr(1.0 / 30000000, comma), "3,33333333333333E-8");
  EXPECT_EQ(FloatToStr(1.0f / 100000, comma), "0,999999975E-5");
}

TEST_F(FloatTextTest, WithoutSettingsUsesTheDefaultRecord) {
  const TFormatSettings saved = DefaultFormatSettings;
  DefaultFormatSettings.DecimalSeparator = ',';
  EXPECT_EQ(FloatToStr(2.5), "2,5");
  EXPECT_EQ(FloatToStr(2.5f), "2,5");
  DefaultFormatSettings = saved;
}

struct FormatRow {
  Extended value;
  TFloatFormat format;
  int precision;
  int exponentDigits;
  TFloatValue kind;
  const char* expected;
};

TEST_F(FloatTextTest, FormatsPrecisionsAndExponentDigits) {
  const FormatRow rows[] = {
      // The exponent is padded to the digits asked for, up to four.
      {2.5, ffExponent, 15, 2, fvDouble, "2.50000000000000E+00"},
      {2.5, ffExponent, 15, 9, fvDouble, "2.50000000000000E+0000"},
      {1e-300, ffExponent, 15, 0, fvDouble, "1.00000000000000E-300"},
      // Exponent digits 0 on an exponent of zero take the letter and the sign away too.
      {2.5, ffExponent, 15, 0, fvDouble, "2.50000000000000"},
      {-2.5, ffExponent, 4, 0, fvDouble, "-2.500"},
      // Fewer than no exponent digits mean none, down to the most negative count.
      {2.5, ffExponent, 15, -1, fvDouble, "2.50000000000000"},
      {2.5, ffExponent, 15, std::numeric_limits<std::int32_t>::min(), fvDouble, "2.50000000000000"},
      {1e-300, ffExponent, 15, std::numeric_limits<std::int32_t>::min(), fvDouble, "1.00000000000000E-300"},
      // No point to replace in the texts of special values.
      {kInfinity, ffExponent, 15, 0, fvDouble, "+Inf"},
      {kQuietNaN, ffExponent, 15, 0, fvSingle, "Nan"},
      // Precision -1 and above 17 mean 17; an extended gets its 17 digits.
      {Extended(1) / 3, ffGeneral, -1, 0, fvExtended, "0.3333333333333333"},
      {Extended(1) / 3, ffGeneral, 40, 0, fvExtended, "0.3333333333333333"},
      // The value is narrowed to its kind first.
      {Extended(1) / 3, ffGeneral, 15, 0, fvSingle, "0.3333333433"},
      {2.5, ffGeneral, 0, 0, fvDouble, "3"},
  };
  for (const FormatRow& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(FloatToStrFIntl(row.value, row.format, row.precision, row.exponentDigits, row.kind, WithSeparator('.')),
              row.expected);
  }
}

}  // namespace
