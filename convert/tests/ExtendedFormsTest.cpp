// The program's form of the extended type against the other one, end to end: the quotient path on
// ten million pairs, and the texts of vartypes-calc and its other-form twin on random patterns of
// every kind. x86 only, where both forms exist.

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Failures.h"
#include "FloatEnvironment.h"
#include "Quotient.h"
#include "SoftExtended.h"
#include "X87Unit.h"

namespace {

// What one division gives in every store, or the flags that make it fail.
struct Quotients {
  std::int64_t rounded;
  std::uint32_t single;
  std::uint64_t dbl;
  std::uint16_t failing;  // invalid or zero divide; the stores do not count then
};

constexpr std::uint16_t kFailing = fcInvalid | fcZeroDivide | fcOverflow;

// The quotient path computed by the form the program does not use, under the start-up word.
Quotients OtherFormQuotients(std::int32_t dividend, std::int32_t divisor) {
#if VARTYPES_SOFT_EXTENDED
  const std::uint16_t word = 0x1332;
  const auto quotient =
      x87::Arithmetic(x87::kDivide, x87::FromInt64(dividend).value, x87::FromInt64(divisor).value, word);
  return {x87::RoundToInt64(quotient.value, word).value, x87::ToSingle(quotient.value, word).value,
          x87::ToDouble(quotient.value, word).value, static_cast<std::uint16_t>(quotient.flags & kFailing)};
#else
  SoftExtended::SetControlWord(0x1332);
  SoftExtended::ClearStatusFlags();
  const SoftExtended quotient = SoftExtended(dividend) / SoftExtended(divisor);
  const auto failing = static_cast<std::uint16_t>(SoftExtended::StatusFlags() & kFailing);
  return {quotient.RoundToInt64(), std::bit_cast<std::uint32_t>(static_cast<float>(quotient)),
          std::bit_cast<std::uint64_t>(static_cast<double>(quotient)), failing};
#endif
}

// Ten million pairs stay a few seconds; under the sanitizers a tenth of them does.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kPairs = 1000000;
#else
constexpr int kPairs = 10000000;
#endif

std::uint64_t Mix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

TEST(ExtendedFormsTest, TheQuotientPathMatchesTheOtherForm) {
  SysInitFPU();
  std::uint64_t state = 10;
  int mismatches = 0, failures = 0;
  std::string report;
  for (int i = 0; i < kPairs; ++i) {
    const std::uint64_t r = Mix(state);
    // Dividends of every size; divisors of every length, zero now and then.
    const auto dividend = static_cast<std::int32_t>(r % 7 == 0 ? (r >> 8) % 256 - 128 : r >> 32);
    auto divisor = static_cast<std::int32_t>(static_cast<std::uint32_t>(r) >> (r >> 59));
    if (r % 1000 == 1) divisor = 0;
    const Quotients expected = OtherFormQuotients(dividend, divisor);
    Quotients shown{};
    try {
      shown.rounded = RoundedQuotient(dividend, divisor);
      shown.single = std::bit_cast<std::uint32_t>(SingleQuotient(dividend, divisor));
      shown.dbl = std::bit_cast<std::uint64_t>(DoubleQuotient(dividend, divisor));
    } catch (const EInvalidOp&) {
      shown.failing = fcInvalid;
    } catch (const EDivByZero&) {
      shown.failing = fcZeroDivide;
    }
    if (expected.failing) {
      ++failures;
      if (shown.failing == expected.failing) continue;
    } else if (!shown.failing && static_cast<std::int32_t>(expected.rounded) == shown.rounded &&
               expected.single == shown.single && expected.dbl == shown.dbl) {
      continue;
    }
    if (++mismatches <= 10) {
      char line[160];
      std::snprintf(line, sizeof line,
                    "%d / %d: shown %" PRId64 " %08X %016" PRIX64 " failing %d, other form %" PRId64 " %08X %016" PRIX64
                    " failing %d\n",
                    dividend, divisor, shown.rounded, shown.single, shown.dbl, shown.failing, expected.rounded,
                    expected.single, expected.dbl, expected.failing);
      report += line;
    }
  }
  EXPECT_EQ(mismatches, 0) << report;
  EXPECT_GT(failures, kPairs / 2000);  // the failures were met, not only the quotients
}

// Random commands for vartypes-calc: field texts of every kind, width and decimals, and the
// FloatToStr texts of singles and doubles; patterns of every class, denormals, NaNs and unnormals
// included.
std::string RandomCommands(int count) {
  std::uint64_t state = 11;
  std::ostringstream commands;
  char line[96];
  const char* kinds[] = {"single", "double", "extended"};
  for (int i = 0; i < count; ++i) {
    const std::uint64_t r = Mix(state), pattern = Mix(state);
    // Exponent fields drawn towards the ends and the middle, where the texts change shape.
    const unsigned end = (r >> 40) % 4;
    const int kind = static_cast<int>(r % 5 % 3);
    std::uint32_t single = static_cast<std::uint32_t>(pattern);
    std::uint64_t dbl = pattern;
    std::uint16_t signAndExponent = static_cast<std::uint16_t>(pattern >> 48);
    std::uint64_t significand = Mix(state);
    if (end == 0) {
      single &= 0x807FFFFF;
      dbl &= 0x800FFFFFFFFFFFFF;
      signAndExponent &= 0x8000;
    } else if (end == 1) {
      single |= 0x7F800000;
      dbl |= 0x7FF0000000000000;
      signAndExponent |= 0x7FFF;
    } else if (end == 2) {
      single = (single & 0x80FFFFFF) | 0x3E000000;
      dbl = (dbl & 0x801FFFFFFFFFFFFF) | 0x3FC0000000000000;
      signAndExponent = static_cast<std::uint16_t>((signAndExponent & 0x807F) | 0x3FC0);
    }
    if ((r >> 50) % 16) significand |= std::uint64_t{1} << 63;  // unnormals now and then
    // Most extended exponents within a few hundred of 1: the digit loop divides by ten once per
    // decimal digit of the integer part, up to 4932 times.
    if (end == 3 && (r >> 54) % 8)
      signAndExponent = static_cast<std::uint16_t>((signAndExponent & 0x8000) | (0x3FFF - 300 + (r >> 20) % 600));
    const std::string kindName = kinds[kind];
    const std::string hex =
        kind == 0 ? (std::snprintf(line, sizeof line, "%08X", single), std::string(line))
        : kind == 1
            ? (std::snprintf(line, sizeof line, "%016" PRIX64, dbl), std::string(line))
            : (std::snprintf(line, sizeof line, "%04X%016" PRIX64, signAndExponent, significand), std::string(line));
    if (r % 4 == 0 && kind < 2) {
      commands << kindName << '\t' << hex << '\n';
    } else {
      const int width = static_cast<int>((r >> 8) % 34) - 2;
      const int decimals = static_cast<int>((r >> 16) % 24) - 3;
      commands << "field\t" << kindName << '\t' << width << '\t' << decimals << '\t' << hex << '\n';
    }
  }
  return commands.str();
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(ExtendedFormsTest, TextsMatchTheOtherForm) {
  const std::string directory = ::testing::TempDir();
  const std::string input = directory + "forms-commands", mine = directory + "forms-mine",
                    theirs = directory + "forms-theirs";
  const std::string commands = RandomCommands(300000);
  std::ofstream(input, std::ios::binary) << commands;
  ASSERT_EQ(std::system(("LC_ALL=C '" VARTYPES_CALC "' < '" + input + "' > '" + mine + "'").c_str()), 0);
  ASSERT_EQ(std::system(("LC_ALL=C '" VARTYPES_OTHER_CALC "' < '" + input + "' > '" + theirs + "'").c_str()), 0);
  std::istringstream commandLines(commands), mineLines(ReadFile(mine)), theirLines(ReadFile(theirs));
  std::string command, a, b, report;
  int lines = 0, differences = 0, texts = 0;
  while (std::getline(commandLines, command)) {
    ASSERT_TRUE(std::getline(mineLines, a) && std::getline(theirLines, b)) << "answers end at line " << lines;
    ++lines;
    texts += a.starts_with("ok\t");
    if (a != b && ++differences <= 10) report += command + "\n  <" + a + ">\n  <" + b + ">\n";
  }
  EXPECT_EQ(differences, 0) << report;
  EXPECT_EQ(texts, lines);  // every command was understood
  std::remove(input.c_str());
  std::remove(mine.c_str());
  std::remove(theirs.c_str());
}

}  // namespace
