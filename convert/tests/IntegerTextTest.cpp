/*
 * Checks the conversion between text and signed 32-bit integers: which texts are accepted, what
 * value they give and how a failure is reported. The StrToInt tables mostly go through one shared
 * checker, so a row states its expectation once for the throwing, the defaulting and the
 * bool-returning form. Two further tables look at the steps below these: where the digits start,
 * with which sign and base, and at which position, counted from 1, parsing stopped. The last test
 * prints values and reads them back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "Failures.h"
#include "IntegerText.h"

namespace {

using namespace std::string_literals;  // "..."s keeps embedded NUL bytes

struct Row {
  std::string text;
  std::optional<std::int32_t> expected;  // nullopt: the text is not an integer
};

std::string Printable(const std::string& text) {
  std::string shown;
  // Unsigned, because a negative char would be widened with its sign and print as eight hex digits
  // instead of two.
  for (unsigned char byte : text) {
    if (byte >= 0x20 && byte < 0x7F) {
      shown += static_cast<char>(byte);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  // The cut counts shown characters, in which an escaped byte takes four, while the total in
  // brackets counts the bytes of the original text.
  return shown.size() > 60 ? shown.substr(0, 60) + "...(" + std::to_string(text.size()) + " bytes)" : shown;
}

// Every row through all three entry points: they share one parser and must agree.
void ExpectRows(std::initializer_list<Row> rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE("text \"" + Printable(row.text) + "\"");
    // Neither 0 nor an expected value of the tables, so a failing call passes only if it really
    // stores 0.
    std::int32_t tried = 12345;
    const bool ok = TryStrToInt(row.text, tried);
    if (row.expected) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(tried, *row.expected);
      EXPECT_EQ(StrToIntDef(row.text, 77), *row.expected);
      EXPECT_EQ(StrToInt(row.text), *row.expected);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(tried, 0);
      // 77 differs from the 0 that TryStrToInt stores on failure, so returning the parser's zero
      // instead of the caller's default would show.
      EXPECT_EQ(StrToIntDef(row.text, 77), 77);
      EXPECT_THROW(StrToInt(row.text), EConvertError);
    }
  }
}

constexpr std::nullopt_t kError = std::nullopt;

// The longer rows catch wrapping arithmetic: modulo 2^32, 4294967296 would become 0, 21474836470
// would become -10 and 99999999999 the plausible 1215752191.
TEST(StrToIntTest, DecimalRangeEndsExactlyAtTheSignedLimits) {
  ExpectRows({
      {"2147483647", 2147483647},
      {"2147483648", kError},
      {"-2147483648", INT32_MIN},
      {"-2147483649", kError},
      {"4294967296", kError},
      {"4294967295", kError},
      {"21474836470", kError},
      {"99999999999", kError},
      {"00000000000000000000001", 1},  // leading zeros never count against the range
      {"-000000000002147483648", INT32_MIN},
  });
}

// The limit here is 32 bits, not the signed maximum, and a minus negates the pattern afterwards:
// $80000001 is -2147483647, so -$80000001 gives 2147483647, while -$80000000 wraps back to itself.
TEST(StrToIntTest, OtherBasesTakeAnyPatternAsTwosComplement) {
  ExpectRows({
      {"$7FFFFFFF", 2147483647},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"$100000000", kError},
      {"$0000000FFFFFFFF", -1},
      {"-$1", -1},
      {"-$FFFFFFFF", 1},
      {"-$80000000", INT32_MIN},
      {"-$80000001", 2147483647},
      {"0x1f", 31},
      {"0X1F", 31},
      {"x1F", 31},
      {"X1f", 31},
      {"$1F", 31},
      {"$aBcDeF", 0xABCDEF},
      {"-0x10", -16},
      {"%101", 5},
      {"%" + std::string(32, '1'), -1},
      {"%1" + std::string(32, '0'), kError},
      {"%2", kError},
      {"&17", 15},
      {"&37777777777", -1},
      {"&40000000000", kError},
      {"&8", kError},
      {"&18", kError},
      {"12A", kError},
      {"$G", kError},
  });
}

// Blanks may only lead, and the sign comes before the base prefix. The no-break space is a literal
// of its own because its hex escape would otherwise run on into the digits 42.
TEST(StrToIntTest, ZerosBlanksAndSigns) {
  ExpectRows({
      {"0", 0},
      {"-0", 0},
      {"+0", 0},
      {"000", 0},
      {"$0", 0},
      {"0x0", 0},
      {"  42", 42},
      {"\t42", 42},
      {" \t 42", 42},
      {"+42", 42},
      {"+$1", 1},
      {" $1", 1},
      {"42 ", kError},
      {"42\t", kError},
      {"- 42", kError},
      {"+-1", kError},
      {"--1", kError},
      {"$-1", kError},
      {"$ 1", kError},
      {"\n42", kError},  // only space and tab are blanks
      {"\r42", kError},
      {"\f42", kError},
      {"\xC2\xA0"
       "42",
       kError},  // no-break space
  });
}

// A sign or prefix needs at least one digit after it: "0x" fails although "0" alone is a number.
TEST(StrToIntTest, TextThatIsNoIntegerFails) {
  ExpectRows({
      {"", kError},
      {"   ", kError},
      {"\t", kError},
      {"-", kError},
      {"+", kError},
      {"$", kError},
      {"%", kError},
      {"&", kError},
      {"x", kError},
      {"0x", kError},
      {"-$", kError},
      {"1e3", kError},
      {"12.5", kError},
      {"1,5", kError},
      {"1 000", kError},
      {"0b101", kError},
      {"\xD9\xA1\xD9\xA2", kError},  // Arabic-Indic digits
      {"\xD0\xB0", kError},          // Cyrillic a
      {"1\x80", kError},
  });
}

// A longer text is refused, not shortened: 255 zeros and a 1 would read as 0 if the last byte were
// dropped.
TEST(StrToIntTest, OnlyTextOfAtMost255BytesIsRead) {
  ExpectRows({
      {std::string(254, ' ') + "7", 7},
      {std::string(254, '0') + "7", 7},
      {"-" + std::string(253, '0') + "7", -7},
      {std::string(255, ' ') + "7", kError},
      {std::string(255, '0') + "1", kError},
      {std::string(1000, '0'), kError},
  });
}

// What follows the NUL is ignored, but a digit must come before it.
TEST(StrToIntTest, ANulByteEndsTheNumber) {
  ExpectRows({
      {"12\0abc"s, 12},
      {"0\0"s, 0},
      {"00\0"s, 0},
      {"-0\0"s, 0},
      {"$1\0Z"s, 1},
      {"\0"s, kError},
      {"-\0"s, kError},
      {"$\0"s, kError},
      {"0x\0"s, kError},
      {" \0"s, kError},
  });
}

// Position 0 means success, and a text that ends too early reports one past its end. The 256 ones
// report 256, although their value already leaves the range at the eleventh digit, so the length
// limit takes precedence.
TEST(ParseSignedIntTest, ReportsThePositionOfTheFirstOffendingByte) {
  struct PositionRow {
    std::string text;
    std::int32_t errorPosition;
  };
  const PositionRow rows[] = {
      {"", 1},
      {"  ", 3},
      {"-", 2},
      {"+$", 3},
      {"12a", 3},
      {"&18", 3},
      {"42 ", 3},
      {"\0"s, 1},
      {"2147483648", 10},
      {"$100000000", 10},
      {std::string(256, '1'), 256},
      {"7", 0},
  };
  for (const PositionRow& row : rows) {
    SCOPED_TRACE("text \"" + Printable(row.text) + "\"");
    const ParsedInt parsed = ParseSignedInt(row.text);
    EXPECT_EQ(parsed.errorPosition, row.errorPosition);
    if (row.errorPosition != 0) {
      EXPECT_EQ(parsed.value, 0);
    }
  }
}

// The last zero is kept when no other digit follows, so "000" starts at 3 and still has a digit to
// parse. In "  -$0F" two blanks, the sign, the prefix and one zero are passed, which gives 6.
TEST(InitValTest, SkipsBlanksSignPrefixAndLeadingZeros) {
  struct StartRow {
    std::string text;
    IntegerStart start;
  };
  const StartRow rows[] = {
      {"", {1, false, 10}},    {"  -$0F", {6, true, 16}}, {"000", {3, false, 10}},
      {"0", {1, false, 10}},   {"0x", {3, false, 16}},    {"+%01", {4, false, 2}},
      {"&007", {4, false, 8}}, {"-", {2, true, 10}},      {"\t0X0", {4, false, 16}},
  };
  for (const StartRow& row : rows) {
    SCOPED_TRACE("text \"" + Printable(row.text) + "\"");
    const IntegerStart start = InitVal(row.text);
    EXPECT_EQ(start.position, row.start.position);
    EXPECT_EQ(start.negative, row.start.negative);
    EXPECT_EQ(start.base, row.start.base);
  }
}

// The rows hold a text beyond the 255-byte limit, an embedded NUL with percent signs, and bytes
// that are not valid UTF-8: none may be cut, formatted or replaced in the message.
TEST(StrToIntTest, FailureQuotesTheWholeTextByteForByte) {
  const std::string longText = std::string(300, '9');
  const std::string rows[] = {
      "12a", "", "  7 ", longText, "\xD0\xBF\xD1\x8F\xD1\x82\xD1\x8C", "a\0%s%d"s, "\xFF",
  };
  for (const std::string& text : rows) {
    SCOPED_TRACE("text \"" + Printable(text) + "\"");
    try {
      StrToInt(text);
      ADD_FAILURE() << "no failure raised";
    } catch (const Exception& failure) {
      EXPECT_EQ(failure.ClassName(), "EConvertError");
      EXPECT_EQ(failure.Message(), "\"" + text + "\" is an invalid integer");
      EXPECT_EQ(failure.HelpContext(), 0);
    }
  }
}

// INT32_MIN is the row to keep: its magnitude, 2147483648, does not fit the type, so it cannot be
// printed by simply negating it first.
TEST(IntToStrTest, PlainDecimalDigits) {
  struct PrintRow {
    std::int32_t value;
    const char* text;
  };
  const PrintRow rows[] = {
      {0, "0"},
      {-1, "-1"},
      {1, "1"},
      {9, "9"},
      {10, "10"},
      {-10, "-10"},
      {99, "99"},
      {100, "100"},
      {-101, "-101"},
      {1000000, "1000000"},
      {123456789, "123456789"},
      {2147483647, "2147483647"},
      {INT32_MIN, "-2147483648"},
  };
  for (const PrintRow& row : rows) {
    EXPECT_EQ(IntToStr(row.value), row.text);
    EXPECT_EQ(StrToInt(row.text), row.value);
  }
}

}  // namespace
