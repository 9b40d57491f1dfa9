#include "IntegerText.h"

#include <array>

#include "Failures.h"

namespace {

// The longest text the parser looks at; anything longer fails whatever it holds.
constexpr std::size_t kMaxTextLength = 255;

constexpr std::uint8_t kInvalidDigit = 16;  // not below any base

// The value of every byte as a digit: 0-9, A-F and a-f give 0 to 15, every other byte 16. A table,
// because the scan looks up one byte per digit and a chain of range tests costs more.
constexpr auto kDigitValues = [] {
  std::array<std::uint8_t, 256> values{};
  for (std::size_t byte = 0; byte < values.size(); ++byte) {
    if (byte >= '0' && byte <= '9')
      values[byte] = static_cast<std::uint8_t>(byte - '0');
    else if (byte >= 'A' && byte <= 'F')
      values[byte] = static_cast<std::uint8_t>(byte - 'A' + 10);
    else if (byte >= 'a' && byte <= 'f')
      values[byte] = static_cast<std::uint8_t>(byte - 'a' + 10);
    else
      values[byte] = kInvalidDigit;
  }
  return values;
}();

// The byte at a 1-based position.
unsigned char ByteAt(std::string_view text, std::int32_t position) {
  return static_cast<unsigned char>(text[static_cast<std::size_t>(position) - 1]);
}

constexpr ParsedInt Failure(std::int32_t position) { return {0, position}; }

}  // namespace

namespace {

// Inlined into the parser: returned through a call, the small result struct is stored to the stack
// field by field and read back whole, a stall that cost more than the rest of the parse.
[[gnu::always_inline]] inline IntegerStart FindIntegerStart(std::string_view text) {
  const auto length = static_cast<std::int32_t>(text.size());
  IntegerStart start{1, false, 10};
  std::int32_t& position = start.position;
  if (length == 0) return start;

  while (position <= length && (ByteAt(text, position) == ' ' || ByteAt(text, position) == '\t')) ++position;

  // The sign without branches: half of all numbers are negative, so a branch on it would be
  // mispredicted half the time.
  if (position <= length) {
    const unsigned char byte = ByteAt(text, position);
    start.negative = byte == '-';
    position += (byte == '-') | (byte == '+');
  }

  if (position <= length) {
    const unsigned char byte = ByteAt(text, position);
    // The common case first: a digit 1-9 has neither a prefix nor leading zeros before it.
    if (byte >= '1' && byte <= '9') return start;
    switch (byte) {
      case '$':
      case 'x':
      case 'X':
        start.base = 16;
        ++position;
        break;
      case '%':
        start.base = 2;
        ++position;
        break;
      case '&':
        start.base = 8;
        ++position;
        break;
      case '0':
        if (position < length && (ByteAt(text, position + 1) | 0x20) == 'x') {  // x or X
          start.base = 16;
          position += 2;
        }
        break;
    }
  }

  // Strictly below the length: the last byte is always left for the digit scan.
  while (position < length && ByteAt(text, position) == '0') ++position;
  return start;
}

}  // namespace

IntegerStart InitVal(std::string_view text) { return FindIntegerStart(text); }

ParsedInt ParseSignedInt(std::string_view text) {
  if (text.size() > kMaxTextLength) return Failure(kMaxTextLength + 1);
  const auto length = static_cast<std::int32_t>(text.size());
  const IntegerStart start = FindIntegerStart(text);
  std::int32_t position = start.position;

  // Empty text, blanks only, or a sign and prefix with nothing after them.
  if (position > length) return Failure(position);

  // A NUL straight after the prefix ends the text before any digit: only a zero that was
  // skipped as a leading zero just before it makes that a number.
  if (ByteAt(text, position) == 0) {
    if (position > 1 && ByteAt(text, position - 1) == '0') return {0, 0};
    return Failure(position);
  }

  const std::uint32_t base = start.base;
  // Beyond this the next multiplication by the base wraps past 2^32.
  const std::uint32_t previousLimit = UINT32_MAX / base;
  // Decimal text is range-checked against the signed range; the other bases take any 32-bit
  // pattern and read it as two's complement.
  const std::uint32_t newLimit = base != 10 ? UINT32_MAX : start.negative ? 2147483648u : 2147483647u;

  std::uint32_t accumulator = 0;
  for (; position <= length; ++position) {
    const unsigned char byte = ByteAt(text, position);
    if (byte == 0) break;  // a NUL ends the number as the end of the text would
    const std::uint32_t digit = kDigitValues[byte];
    const std::uint32_t previous = accumulator;
    accumulator *= base;  // may wrap; the previous-value limit catches that case
    if (digit >= base || newLimit - digit < accumulator || previous > previousLimit) return Failure(position);
    accumulator += digit;
  }
  // Unsigned to signed keeps the bit pattern (two's complement, modulo 2^32).
  const std::uint32_t pattern = start.negative ? 0u - accumulator : accumulator;
  return {static_cast<std::int32_t>(pattern), 0};
}

std::int32_t StrToInt(std::string_view text) {
  const ParsedInt parsed = ParseSignedInt(text);
  if (parsed.errorPosition == 0) return parsed.value;
  // The text goes in as it came, NUL and non-ASCII bytes included; no formatting touches it.
  std::string message;
  message.reserve(text.size() + 24);
  message += '"';
  message += text;
  message += "\" is an invalid integer";
  throw EConvertError(std::move(message));
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) {
  const ParsedInt parsed = ParseSignedInt(text);
  return parsed.errorPosition == 0 ? parsed.value : fallback;
}

bool TryStrToInt(std::string_view text, std::int32_t& value) {
  const ParsedInt parsed = ParseSignedInt(text);
  value = parsed.value;  // 0 on failure
  return parsed.errorPosition == 0;
}

namespace {

// "00" "01" ... "99": two digits per division, which halves the divisions of the digit loop.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

std::string IntToStr(std::int32_t value) {
  char buffer[11];  // "-2147483648"
  char* const end = buffer + sizeof buffer;
  char* first = end;
  // The magnitude as unsigned, so that -2147483648 has one too.
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  while (magnitude >= 100) {
    const std::uint32_t pair = magnitude % 100;
    magnitude /= 100;
    first -= 2;
    first[0] = kDigitPairs[2 * pair];
    first[1] = kDigitPairs[2 * pair + 1];
  }
  if (magnitude >= 10) {
    first -= 2;
    first[0] = kDigitPairs[2 * magnitude];
    first[1] = kDigitPairs[2 * magnitude + 1];
  } else {
    *--first = static_cast<char>('0' + magnitude);
  }
  if (value < 0) *--first = '-';
  // At most 11 bytes: held inside the string object, no heap allocation.
  return std::string(first, end);
}
