// The software extended type against the x87 unit, operation by operation: the same operands
// under the same control word must give the same bits and raise the same flags. x86 only.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "SoftExtended.h"
#include "X87Unit.h"

namespace {

// Every rounding field with every precision field (1 is reserved; the unit rounds as for 3).
std::vector<std::uint16_t> ControlWords() {
  std::vector<std::uint16_t> words;
  for (std::uint16_t precision : {0, 1, 2, 3})
    for (std::uint16_t rounding = 0; rounding < 4; ++rounding)
      words.push_back(static_cast<std::uint16_t>(0x103F | precision << 8 | rounding << 10));
  return words;
}

std::string Hex(ExtendedBits bits) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016" PRIX64, bits.signAndExponent, bits.significand);
  return text;
}
std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIX64, value);
  return text;
}
std::string Hex(std::int64_t value) { return Hex(static_cast<std::uint64_t>(value)); }
std::string Hex(std::uint32_t value) { return Hex(std::uint64_t{value}); }
std::string Word(std::uint16_t word) { return Hex(std::uint32_t{word}).substr(12); }
std::string Hex(x87::Order order) { return "order " + std::to_string(order); }

bool Same(ExtendedBits a, ExtendedBits b) {
  return a.signAndExponent == b.signAndExponent && a.significand == b.significand;
}
template <class Value>
bool Same(Value a, Value b) {
  return a == b;
}

// Counts disagreements and keeps the first few, to be shown all at once.
class Disagreements {
 public:
  template <class Value>
  void Check(const std::string& what, const x87::Outcome<Value>& unit, const x87::Outcome<Value>& soft) {
    if (Same(unit.value, soft.value) && unit.flags == soft.flags) return;
    if (++count_ <= 12)
      report_ += what + ": unit " + Hex(unit.value) + " flags " + std::to_string(unit.flags) + ", software " +
                 Hex(soft.value) + " flags " + std::to_string(soft.flags) + "\n";
  }
  int Count() const { return count_; }
  const std::string& Report() const { return report_; }

 private:
  int count_ = 0;
  std::string report_;
};

// The software unit under word, with cleared flags: what operation gives and the flags it raised.
template <class Operation>
auto Soft(std::uint16_t word, Operation operation) {
  SoftExtended::SetControlWord(word);
  SoftExtended::ClearStatusFlags();
  const auto value = operation();
  return x87::Outcome<std::remove_const_t<decltype(value)>>{
      value, static_cast<std::uint16_t>(SoftExtended::StatusFlags() & 0x3F)};
}

// Deterministic operands of every class the format has, with extra weight on the cases where
// roundings and flags are decided: ties, cancellations, the ends of the exponent range.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  ExtendedBits Any() {
    const std::uint64_t r = Next();
    const auto sign = static_cast<std::uint16_t>(r & 0x8000);
    const std::uint64_t integerBit = std::uint64_t{1} << 63;
    std::uint64_t significand = Next();
    // Short significands make exact results and ties common.
    if ((r >> 16) % 3 == 0) significand &= ~std::uint64_t{0} << ((r >> 20) % 64);
    switch ((r >> 28) % 20) {
      case 0:
        return {sign, 0};
      case 1:  // denormal
        return {sign, (significand & ~integerBit) >> ((r >> 40) % 64)};
      case 2:  // pseudo-denormal
        return {sign, significand | integerBit};
      case 3:
        return {static_cast<std::uint16_t>(sign | 0x7FFF), integerBit};
      case 4:  // quiet NaN
        return {static_cast<std::uint16_t>(sign | 0x7FFF), significand | integerBit | (integerBit >> 1)};
      case 5:  // signalling NaN
        return {static_cast<std::uint16_t>(sign | 0x7FFF), ((significand | 1) & ~(integerBit >> 1)) | integerBit};
      case 6:  // pseudo-NaN, pseudo-infinity or unnormal
        return {static_cast<std::uint16_t>(sign | ((r >> 40) % 2 ? 0x7FFF : 1 + (r >> 41) % 0x7FFE)),
                (r >> 56) % 4 ? significand & ~integerBit : 0};
      case 7:  // near overflow
        return {static_cast<std::uint16_t>(sign | (0x7FFE - (r >> 40) % 70)), significand | integerBit};
      case 8:  // near underflow
        return {static_cast<std::uint16_t>(sign | (1 + (r >> 40) % 70)), significand | integerBit};
      case 9:  // a small integer
        return FromInteger(sign, (r >> 32) % 4096);
      default:
        return {static_cast<std::uint16_t>(sign | (0x3FFF - 80 + (r >> 40) % 160)), significand | integerBit};
    }
  }

  // An operand close to a in magnitude half of the time, so that sums cancel and quotients tie;
  // beside a NaN, often the same NaN but for the sign or the quiet bit.
  ExtendedBits Partner(ExtendedBits a) {
    const std::uint64_t r = Next();
    // Two NaNs that differ in the sign only or in the quiet bit only.
    if ((a.signAndExponent & 0x7FFF) == 0x7FFF && r % 4 == 0)
      return {static_cast<std::uint16_t>(a.signAndExponent ^ 0x8000), a.significand};
    if ((a.signAndExponent & 0x7FFF) == 0x7FFF && r % 4 == 1)
      return {a.signAndExponent, a.significand ^ (std::uint64_t{1} << 62)};
    if (r % 2 || (a.signAndExponent & 0x7FFF) == 0x7FFF) return Any();
    const int exponent = (a.signAndExponent & 0x7FFF) + static_cast<int>((r >> 8) % 5) - 2;
    const std::uint64_t significand = a.significand + ((r >> 16) % 5) - 2;
    return {static_cast<std::uint16_t>((r & 0x8000) | (exponent & 0x7FFF)),
            a.signAndExponent & 0x7FFF ? significand | (std::uint64_t{1} << 63) : significand};
  }

 private:
  static ExtendedBits FromInteger(std::uint16_t sign, std::uint64_t value) {
    if (value == 0) return {sign, 0};
    const int top = 63 - __builtin_clzll(value);
    return {static_cast<std::uint16_t>(sign | (0x3FFF + top)), value << (63 - top)};
  }

  std::uint64_t state_;
};

constexpr int kPairsPerWord = 60000;

class SoftExtendedTest : public ::testing::Test {
 protected:
  void TearDown() override { SoftExtended::SetControlWord(0x037F); }
  Disagreements disagreements;
};

TEST_F(SoftExtendedTest, ArithmeticMatchesTheUnit) {
  const char* names[] = {"add", "subtract", "multiply", "divide"};
  Operands operands(1);
  for (const std::uint16_t word : ControlWords()) {
    for (int i = 0; i < kPairsPerWord; ++i) {
      const ExtendedBits a = operands.Any(), b = operands.Partner(a);
      const SoftExtended x = SoftExtended::FromBits(a), y = SoftExtended::FromBits(b);
      const auto operation = static_cast<x87::Operation>(i % 4);
      const auto soft = Soft(word, [&] {
        switch (operation) {
          case x87::kAdd:
            return (x + y).Bits();
          case x87::kSubtract:
            return (x - y).Bits();
          case x87::kMultiply:
            return (x * y).Bits();
          case x87::kDivide:
            break;
        }
        return (x / y).Bits();
      });
      disagreements.Check(std::string(names[operation]) + " " + Hex(a) + ", " + Hex(b) + " under " + Word(word),
                          x87::Arithmetic(operation, a, b, word), soft);
    }
  }
  EXPECT_EQ(disagreements.Count(), 0) << disagreements.Report();
}

// Operands whose results sit at the ends of the normal range, where the random ones seldom land:
// a carry into the largest exponent and out of it, a rounding just below the smallest normal and
// at it, a denormal joining a normal.
TEST_F(SoftExtendedTest, ArithmeticAtTheEndsOfTheNormalRangeMatchesTheUnit) {
  constexpr std::uint64_t kOnes = ~std::uint64_t{0}, kOne = std::uint64_t{1} << 63;
  const ExtendedBits pairs[][2] = {
      {{0x7FFD, kOnes}, {0x7FBD, kOne}},      // a tie that carries into the largest exponent
      {{0x7FFE, kOnes}, {0x7FBE, kOne}},      // a tie that carries out of it
      {{0x7FFE, kOnes}, {0x7FBD, kOne}},      // below the tie: the largest value stays
      {{0x7FFE, kOnes}, {0x3FFF, kOne + 1}},  // a product and a quotient beyond and within the range
      {{0x0001, kOnes}, {0x3FFF, kOne + 1}},  // a product at the smallest exponent, inexact
      {{0x0001, kOne}, {0x3FFF, kOne + 1}},   // a product and a quotient either side of the smallest normal
      {{0x0001, kOnes}, {0x3FFE, kOnes}},     // a product just below it, rounding up to it
      {{0x0001, kOnes}, {0x0000, 1}},         // a denormal carrying a sum into the next exponent
  };
  for (const std::uint16_t word : ControlWords()) {
    for (const auto& pair : pairs) {
      for (const bool negative : {false, true}) {
        const ExtendedBits a{static_cast<std::uint16_t>(pair[0].signAndExponent | (negative ? 0x8000 : 0)),
                             pair[0].significand},
            b = pair[1];
        const SoftExtended x = SoftExtended::FromBits(a), y = SoftExtended::FromBits(b);
        const std::string operands = Hex(a) + ", " + Hex(b) + " under " + Word(word);
        disagreements.Check("add " + operands, x87::Arithmetic(x87::kAdd, a, b, word),
                            Soft(word, [&] { return (x + y).Bits(); }));
        disagreements.Check("subtract " + operands, x87::Arithmetic(x87::kSubtract, a, b, word),
                            Soft(word, [&] { return (x - y).Bits(); }));
        disagreements.Check("multiply " + operands, x87::Arithmetic(x87::kMultiply, a, b, word),
                            Soft(word, [&] { return (x * y).Bits(); }));
        disagreements.Check("divide " + operands, x87::Arithmetic(x87::kDivide, a, b, word),
                            Soft(word, [&] { return (x / y).Bits(); }));
      }
    }
  }
  EXPECT_EQ(disagreements.Count(), 0) << disagreements.Report();
}

TEST_F(SoftExtendedTest, ComparisonsMatchTheUnit) {
  Operands operands(2);
  for (int i = 0; i < 4 * kPairsPerWord; ++i) {
    const ExtendedBits a = operands.Any(), b = operands.Next() % 8 ? operands.Partner(a) : a;
    const SoftExtended x = SoftExtended::FromBits(a), y = SoftExtended::FromBits(b);
    const auto soft = Soft(0x037F, [&] {
      const bool less = x<y, equal = x == y, greater = x> y;
      // The other operators must agree with the three.
      EXPECT_EQ(x <= y, less || equal);
      EXPECT_EQ(x >= y, greater || equal);
      EXPECT_EQ(x != y, !equal);
      return less ? x87::kLess : equal ? x87::kEqual : greater ? x87::kGreater : x87::kUnordered;
    });
    disagreements.Check("compare " + Hex(a) + ", " + Hex(b), x87::Compare(a, b, 0x037F), soft);
  }
  EXPECT_EQ(disagreements.Count(), 0) << disagreements.Report();
}

TEST_F(SoftExtendedTest, StoresAndRoundingsMatchTheUnit) {
  Operands operands(3);
  for (const std::uint16_t word : ControlWords()) {
    for (int i = 0; i < kPairsPerWord / 2; ++i) {
      ExtendedBits a = operands.Any();
      // Values within the 64-bit integer range and around it.
      if (i % 3 == 0 && (a.signAndExponent & 0x7FFF) != 0x7FFF)
        a.signAndExponent = static_cast<std::uint16_t>((a.signAndExponent & 0x8000) | (0x3FFF - 2 + i % 68));
      const SoftExtended x = SoftExtended::FromBits(a);
      const std::string operand = Hex(a) + " under " + Word(word);
      disagreements.Check("single " + operand, x87::ToSingle(a, word),
                          Soft(word, [&] { return std::bit_cast<std::uint32_t>(static_cast<float>(x)); }));
      disagreements.Check("double " + operand, x87::ToDouble(a, word),
                          Soft(word, [&] { return std::bit_cast<std::uint64_t>(static_cast<double>(x)); }));
      disagreements.Check("round " + operand, x87::RoundToInt64(a, word), Soft(word, [&] { return x.RoundToInt64(); }));
      disagreements.Check("truncate " + operand, x87::TruncToInt64(a, word),
                          Soft(word, [&] { return x.TruncToInt64(); }));
      disagreements.Check("integral " + operand, x87::RoundToIntegral(a, word),
                          Soft(word, [&] { return x.RoundToIntegral().Bits(); }));
    }
  }
  EXPECT_EQ(disagreements.Count(), 0) << disagreements.Report();
}

TEST_F(SoftExtendedTest, LoadsMatchTheUnit) {
  Operands operands(4);
  for (int i = 0; i < 4 * kPairsPerWord; ++i) {
    const std::uint64_t r = operands.Next();
    // Integers of every length; singles and doubles of every class, denormals and NaNs included.
    const auto integer = static_cast<std::int64_t>(r >> (r % 64));
    disagreements.Check("int64 " + Hex(integer), x87::FromInt64(integer),
                        Soft(0x037F, [&] { return SoftExtended(integer).Bits(); }));
    const auto int32 = static_cast<std::int32_t>(integer);
    disagreements.Check("int32 " + Hex(std::int64_t{int32}), x87::FromInt64(int32),
                        Soft(0x037F, [&] { return SoftExtended(int32).Bits(); }));
    const std::uint64_t pattern = operands.Next();
    const auto single = static_cast<std::uint32_t>(r % 4 == 0   ? pattern & 0x807FFFFF
                                                   : r % 4 == 1 ? pattern | 0x7F800000
                                                                : pattern);
    disagreements.Check("single " + Hex(single), x87::FromSingle(single),
                        Soft(0x037F, [&] { return SoftExtended(std::bit_cast<float>(single)).Bits(); }));
    const std::uint64_t dbl = r % 4 == 0   ? pattern & 0x800FFFFFFFFFFFFF
                              : r % 4 == 1 ? pattern | 0x7FF0000000000000
                                           : pattern;
    disagreements.Check("double " + Hex(dbl), x87::FromDouble(dbl),
                        Soft(0x037F, [&] { return SoftExtended(std::bit_cast<double>(dbl)).Bits(); }));
  }
  EXPECT_EQ(disagreements.Count(), 0) << disagreements.Report();
}

}  // namespace
