// Fuzzes the digit generator and the general format on arbitrary bit patterns.
//
// Input: byte 0 picks the kind (its value modulo 3: single, double, extended); bytes 1-4 and 5-8
// are the width and the decimals of FloatToFieldStr (little-endian, any value); bit 0 of byte 9
// picks "." or "," as the decimal separator of FloatToStr; the bytes from 10 on are the value's
// bits: 4 of a single, 8 of a double, 10 of an extended (its fields as the processor stores them,
// so unnormals and pseudo-denormals come too). Missing bytes read as zero.
//
// Invariants, for every input:
//   - FloatToFieldStr: the very text of the digit generation's literal steps (convert/tests/
//     LiteralDigits.h), and at most 255 bytes; only digits, ".", "-", "+", "E", blanks and the letters
//     of "Nan", "+Inf", "-Inf"; at least the width (up to 255) long; an infinity or a NaN is
//     exactly "+Inf", "-Inf" or "Nan" after the blanks; a finite value in fixed notation has exactly
//     min(decimals, budget) decimals, and no point when that is 0;
//   - FloatToStr of a single or a double: "Nan", "+Inf" or "-Inf" exactly for the values that are
//     not finite; otherwise an optional "-", digits, at most one separator, and an optional "E" with
//     an optional "-" and digits, with at most 15 significant digits for a double and 10 for a
//     single; the very text of the general format's literal steps (convert/tests/
//     LiteralGeneralFormat.h); and the text read back lies close to the value.
// A broken invariant aborts, which libFuzzer reports as a crash with the input that caused it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "Extended.h"
#include "FloatDigits.h"
#include "FloatEnvironment.h"
#include "FloatText.h"
#include "FormatSettings.h"
#include "FuzzCheck.h"
#include "LiteralDigits.h"
#include "LiteralGeneralFormat.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct KindLimits {
  int budget;
  int significantDigits;  // what FloatToStr may show
};
constexpr KindLimits kLimits[] = {{10, 10}, {15, 15}, {17, 17}};

// Reads the input's fields; bytes past its end are zero.
struct Input {
  unsigned char bytes[20] = {};
  explicit Input(const std::uint8_t* data, std::size_t size) {
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  }
  TFloatValue Kind() const { return static_cast<TFloatValue>(bytes[0] % 3); }
  std::int32_t Int32At(int offset) const {
    std::int32_t value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
  }
  char Separator() const { return bytes[9] & 1 ? ',' : '.'; }
  const unsigned char* ValueBits() const { return bytes + 10; }
};

void CheckFieldText(std::string_view text, std::int32_t width, std::int32_t decimals, Extended value,
                    TFloatValue kind) {
  Require(text == literal_digits::FloatToFieldStr(width, decimals, value, kind));
  Require(text.size() <= 255);
  for (char c : text) Require(IsDigit(c) || std::string_view(".-+E NanIf").find(c) != std::string_view::npos);
  if (width > 0) Require(text.size() >= static_cast<std::size_t>(width < 255 ? width : 255));
  if (width > 200) return;  // the blanks may have pushed the digits out of the 255 bytes
  const std::size_t firstShown = text.find_first_not_of(' ');
  const std::string_view shown = text.substr(firstShown == std::string_view::npos ? text.size() : firstShown);
  const ExtendedBits bits = BitsOfExtended(value);
  if ((bits.signAndExponent & 0x7FFF) == 0x7FFF) {
    Require(shown == "Nan" || shown == "+Inf" || shown == "-Inf");
    return;
  }
  Require(shown != "Nan" && shown != "+Inf" && shown != "-Inf");
  if (decimals < 0 || shown.find('E') != std::string_view::npos) return;
  const int wanted = decimals < kLimits[kind].budget ? decimals : kLimits[kind].budget;
  const std::size_t point = shown.find('.');
  if (wanted == 0) {
    Require(point == std::string_view::npos);
  } else {
    Require(point != std::string_view::npos);
    Require(shown.size() - point - 1 == static_cast<std::size_t>(wanted));
  }
}

// 10^scale by repeated squaring in extended arithmetic: a few units of 2^-64 off at most, far
// inside the distance the check allows.
Extended PowerOfTen(int scale) {
  Extended power = 1, square = 10;
  for (unsigned n = scale < 0 ? 0u - static_cast<unsigned>(scale) : scale; n > 0; n >>= 1) {
    if (n & 1) power *= square;
    square *= square;
  }
  return scale < 0 ? 1 / power : power;
}

bool SignBit(Extended value) { return BitsOfExtended(value).signAndExponent & 0x8000; }
Extended Magnitude(Extended value) { return SignBit(value) ? -value : value; }

// The shape of a finite FloatToStr text: [-]digits[sep digits][E[-]digits]. Returns the value it
// spells (in extended arithmetic, close enough for the distance check) and counts its significant
// digits, from the first nonzero digit to the last.
Extended ReadGeneralText(std::string_view text, char separator, int& significant) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  Extended mantissa = 0;
  int scale = 0, first = -1, last = -1, position = 0;
  bool point = false, anyDigit = false;
  for (; i < text.size() && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == separator) {
      Require(!point && anyDigit);
      point = true;
      continue;
    }
    Require(IsDigit(c));
    anyDigit = true;
    if (c != '0') {
      if (first < 0) first = position;
      last = position;
    }
    ++position;
    mantissa = mantissa * 10 + (c - '0');
    if (point) --scale;
  }
  Require(anyDigit && text.back() != separator);
  if (i < text.size()) {
    ++i;  // the "E"
    bool negativeExponent = false;
    if (i < text.size() && text[i] == '-') {
      negativeExponent = true;
      ++i;
    }
    Require(i < text.size());
    int exponent = 0;
    for (; i < text.size(); ++i) {
      Require(IsDigit(text[i]));
      exponent = exponent * 10 + (text[i] - '0');
      Require(exponent < 100000);
    }
    scale += negativeExponent ? -exponent : exponent;
  }
  significant = first < 0 ? 0 : last - first + 1;
  const Extended magnitude = mantissa * PowerOfTen(scale);
  return negative ? -magnitude : magnitude;
}

template <class Value>
void CheckGeneralText(Value value, TFloatValue kind, char separator) {
  TFormatSettings settings;
  settings.DecimalSeparator = separator;
  const std::string text = FloatToStr(value, settings);
  Require(text == literal_digits::GeneralFormat(value, kind, separator));
  if (std::isnan(value)) {
    Require(text == "Nan");
    return;
  }
  if (std::isinf(value)) {
    Require(text == (value > 0 ? "+Inf" : "-Inf"));
    return;
  }
  int significant = 0;
  const Extended read = ReadGeneralText(text, separator, significant);
  Require(significant <= kLimits[kind].significantDigits);
  Require(SignBit(read) == SignBit(value) || read == 0);
  // Every shown digit is a digit of the value, rounded at the last one written, and a double below
  // 1 loses its fifteenth decimal to the cut: the text lies within about one unit of its last
  // decimal (10 decimals for a single, 14 for a double) or, relative to the value, of its last
  // significant digit (a single may spend its first digit on the leading zero below a power of ten).
  const Extended exact = value;
  const Extended unit = kind == fvSingle ? 1e-10 : 2e-14;
  const Extended relative = kind == fvSingle ? 1e-8 : 1e-13;
  Require(Magnitude(read - exact) <= unit + Magnitude(exact) * relative);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool environment = (SysInitFPU(), true);
  (void)environment;
  const Input input(data, size);
  const TFloatValue kind = input.Kind();
  const std::int32_t width = input.Int32At(1);
  const std::int32_t decimals = input.Int32At(5);

  Extended value;
  if (kind == fvSingle) {
    float single;
    std::memcpy(&single, input.ValueBits(), sizeof single);
    value = single;
    CheckGeneralText(single, kind, input.Separator());
  } else if (kind == fvDouble) {
    double dbl;
    std::memcpy(&dbl, input.ValueBits(), sizeof dbl);
    value = dbl;
    CheckGeneralText(dbl, kind, input.Separator());
  } else {
    std::uint16_t signAndExponent;
    std::uint64_t significand;
    std::memcpy(&significand, input.ValueBits(), sizeof significand);
    std::memcpy(&signAndExponent, input.ValueBits() + 8, sizeof signAndExponent);
    value = ExtendedFromBits({signAndExponent, significand});
  }
  CheckFieldText(FloatToFieldStr(width, decimals, value, kind), width, decimals, value, kind);
  return 0;
}
