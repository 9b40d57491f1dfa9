#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "FixedFraction.h"
#include "FloatDigits.h"
#include "FloatEnvironment.h"
#include "FloatUnit.h"
#include "LiteralDigits.h"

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

// Values of one kind for the comparison with the literal steps: every bit pattern; magnitudes
// where fixed notation shows digits (2^-70 to 2^125); and decimal fractions k / 10^m and their
// neighbours, which lie next to the ties of the rounding and below powers of ten.
class KindValues {
 public:
  explicit KindValues(TFloatValue kind) : kind_(kind) {}

  Extended Next() {
    switch (random_() % 4) {
      case 0:
        return AnyPattern();
      case 1:
        return Widened(InRange());
      default:
        return Widened(DecimalNeighbour());
    }
  }

 private:
  // Rounded to the kind, then widened, as the program passes its values.
  Extended Widened(Extended value) const {
    if (kind_ == fvSingle) return static_cast<float>(value);
    if (kind_ == fvDouble) return static_cast<double>(value);
    return value;
  }

  Extended AnyPattern() {
    if (kind_ == fvSingle) return std::bit_cast<float>(static_cast<std::uint32_t>(random_()));
    if (kind_ == fvDouble) return std::bit_cast<double>(random_());
    // The extended encodings the conversions from the other kinds and the arithmetic produce:
    // the integer bit set exactly when the exponent is not zero.
    const auto signAndExponent = static_cast<std::uint16_t>(random_());
    const std::uint64_t integerBit = (signAndExponent & 0x7FFF) != 0 ? std::uint64_t{1} << 63 : 0;
    return ExtendedFromBits({signAndExponent, (random_() >> 1) | integerBit});
  }

  Extended InRange() {
    const int exponent = static_cast<int>(random_() % 196) - 70;
    const std::uint16_t sign = random_() % 2 ? 0x8000 : 0;
    return ExtendedFromBits(
        {static_cast<std::uint16_t>(sign | (0x3FFF + exponent)), random_() | std::uint64_t{1} << 63});
  }

  // k / 10^m or k * 10^m for a k of up to 18 digits, and the values a few units of the kind away.
  Extended DecimalNeighbour() {
    Extended power = 1;
    for (int m = static_cast<int>(random_() % 40); m > 0; --m) power = power * 10;
    const Extended k = static_cast<double>(random_() % 1000000000000000000 >> (random_() % 60));
    Extended value = random_() % 3 ? k / power : k * power;
    value = Widened(value);
    const int step = static_cast<int>(random_() % 7) - 3;
    const ExtendedBits bits = BitsOfExtended(value);
    if (step == 0 || (bits.signAndExponent & 0x7FFF) == 0) return value;
    // A unit of the kind is 2^(64 - its significand bits) units of the extended significand.
    const int shift = kind_ == fvSingle ? 40 : kind_ == fvDouble ? 11 : 0;
    const std::uint64_t unit = std::uint64_t{1} << shift;
    const std::uint64_t significand = bits.significand + static_cast<std::uint64_t>(step) * unit;
    if (significand >> 63 == 0) return value;  // stepped out of the binade
    return ExtendedFromBits({bits.signAndExponent, significand});
  }

  TFloatValue kind_;
  std::mt19937_64 random_{20261222};
};

std::string Hex(Extended value) {
  const ExtendedBits bits = BitsOfExtended(value);
  char text[24];
  std::snprintf(text, sizeof text, "%04X:%016llX", bits.signAndExponent,
                static_cast<unsigned long long>(bits.significand));
  return text;
}

TEST_F(FloatDigitsTest, AgreesWithTheLiteralStepsOnRandomValuesOfEveryKind) {
  std::mt19937 fields(20261222);
  for (TFloatValue kind : {fvSingle, fvDouble, fvExtended}) {
    KindValues values(kind);
    int mismatches = 0;
    for (int i = 0; i < 40000 && mismatches < 10; ++i) {
      const Extended value = values.Next();
      // Widths around every kind's minimum and full width, now and then a wide field; decimals
      // from exponent notation to beyond the budget.
      const auto width = static_cast<std::int32_t>(fields() % 8 == 0 ? fields() % 300 : fields() % 32) - 3;
      const auto decimals = static_cast<std::int32_t>(fields() % 23) - 3;
      const std::string expected = literal_digits::FloatToFieldStr(width, decimals, value, kind);
      const std::string actual = FloatToFieldStr(width, decimals, value, kind);
      if (actual != expected) {
        ++mismatches;
        ADD_FAILURE() << "kind " << kind << ", value " << Hex(value) << ", width " << width << ", decimals " << decimals
                      << ": <" << actual << "> where the literal steps give <" << expected << ">";
      }
    }
  }
}

// The fixed-point step of the fraction digits against the extended multiplication it stands for,
// on the values that step meets: zero, one, and every magnitude from 2^-60 up, with significands
// whose dropped bits fall below, on and above half a unit.
TEST_F(FloatDigitsTest, TheFixedPointTimesTenIsTheExtendedProduct) {
  // The exact value of an extended value from 0 to 10 times 2^123, from its fields.
  const auto scaled = [](Extended value) {
    const ExtendedBits bits = BitsOfExtended(value);
    if (bits.significand == 0) return Fixed{0};
    return Fixed{bits.significand} << ((bits.signAndExponent & 0x7FFF) - 0x3FFF - 63 + kFixedFractionBits);
  };
  std::mt19937_64 random(20261222);
  int ties = 0;
  for (int i = 0; i < 200000; ++i) {
    Extended x;
    if (i < 2) {
      x = i;
    } else {
      // Sparse significands as well as dense ones, so that exact products and ties come up.
      const std::uint64_t bits = random() & (random() % 2 ? random() : ~std::uint64_t{0});
      const int exponent = -static_cast<int>(random() % 60) - 1;
      x = ExtendedFromBits({static_cast<std::uint16_t>(0x3FFF + exponent), bits | std::uint64_t{1} << 63});
    }
    const Fixed fixed = i < 2 ? i * kFixedOne : ToFixed(x);
    ASSERT_EQ(fixed, scaled(x)) << Hex(x);
    // The exact product has bitLength - 64 bits beyond the 64-bit significand; it is a tie when
    // they are a one and zeros.
    const Fixed exact = fixed * 10;
    const auto upper = static_cast<std::uint64_t>(exact >> 64);
    const int bitLength =
        upper != 0 ? 128 - std::countl_zero(upper) : 64 - std::countl_zero(static_cast<std::uint64_t>(exact));
    const int dropped = bitLength - 64;
    if (dropped > 0 && (exact & ((Fixed{1} << dropped) - 1)) == Fixed{1} << (dropped - 1)) ++ties;
    ASSERT_EQ(TimesTenRounded(fixed), scaled(Opaque(x) * 10)) << Hex(x);
  }
  EXPECT_GT(ties, 1000) << "too few ties to tell ties to even from other roundings";
}

}  // namespace
