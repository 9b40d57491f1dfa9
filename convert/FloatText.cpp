#include "FloatText.h"

#include <algorithm>

namespace {

constexpr int kLargestPrecision = 17;
constexpr int kMostExponentDigits = 4;

// The extended value nearest to 0.00001. It lies about 5E-26 below 0.00001, so the double nearest
// to 0.00001, which lies above it, is not too small for fixed notation.
const Extended kTooSmall = ExtendedFromBits({0x3FEE, 0xA7C5AC471B478423});

int ClampPrecision(int precision) {
  return precision == -1 || precision > kLargestPrecision ? kLargestPrecision : precision;
}

// The value rounded to its kind and widened again: the identity for a value that came from it.
Extended NarrowToKind(Extended value, TFloatValue kind) {
  switch (kind) {
    case fvSingle:
      return static_cast<float>(value);
    case fvDouble:
      return static_cast<double>(value);
    case fvExtended:
      break;
  }
  return value;
}

// The mantissa is given this many more columns than the precision: sign slot, point and exponent.
int ExponentExtraWidth(TFloatValue kind) {
  switch (kind) {
    case fvSingle:
      return 6;
    case fvDouble:
      return 7;
    case fvExtended:
      break;
  }
  return 8;
}

ShortText ExponentFormat(Extended value, int precision, int exponentDigits, TFloatValue kind, char separator) {
  precision = ClampPrecision(precision);
  ShortText text = FloatToFieldText(precision + ExponentExtraWidth(kind), -1, NarrowToKind(value, kind), kind);
  int blanks = 0;
  while (blanks < text.Length() && text[blanks + 1] == ' ') ++blanks;
  text.Delete(1, blanks);
  // The digit generator put its point right after the first digit. Only a point is replaced: the
  // texts of infinities and not-a-numbers have none and stay as they are.
  const int point = text.Length() > 0 && text[1] == '-' ? 3 : 2;
  if (point <= text.Length() && text[point] == '.') text[point] = separator;
  const int letter = text.Find('E');
  if (letter == 0) return text;
  const int j = letter + 2;  // the first exponent digit, after the sign
  // Fewer than no digits asks for what 0 asks for: every leading zero goes.
  exponentDigits = std::clamp(exponentDigits, 0, kMostExponentDigits);
  int excess = (text.Length() - j + 1) - exponentDigits;
  if (excess < 0) {
    text.InsertFill(j, -excess, '0');
    return text;
  }
  while (excess > 0 && j <= text.Length() && text[j] == '0') {
    text.Delete(j, 1);
    if (text.Length() < j) {  // no exponent digit left: the letter and the sign go too
      text.Delete(j - 2, 2);
      break;
    }
    --excess;
  }
  return text;
}

ShortText GeneralFormat(Extended value, int precision, int exponentDigits, TFloatValue kind, char separator) {
  precision = ClampPrecision(precision);
  // NaN compares false and so is never too small; nor are zeros and infinities.
  const bool tooSmall = value < kTooSmall && value > -kTooSmall && value != 0;
  ShortText text;
  int point = 0;
  bool tooLarge = false;
  if (!tooSmall) {
    text = FloatToFieldText(0, precision, NarrowToKind(value, kind), kind);
    point = text.Find('.');
    if (point > 0) text[point] = separator;
    // A minus sign counts: with precision 15 a negative value keeps fixed notation for up to 14
    // integer digits.
    tooLarge = point > precision + 1 || text.Find('E') > 0;
  }
  if (tooSmall || tooLarge) {
    text = ExponentFormat(value, precision, exponentDigits, kind, separator);
    const int letter = text.Find('E');
    if (letter > 0) {
      if (text[letter + 1] == '+') text.Delete(letter + 1, 1);
      int i = letter - 1;
      while (i > 1 && text[i] == '0') text.Delete(i--, 1);
      if (i > 0 && text[i] == separator) text.Delete(i, 1);
    }
    return text;
  }
  if (point == 0) return text;  // "Nan", "+Inf", "-Inf", or no decimals asked for
  // Cut to the precision without rounding: for a value below one this drops the last decimal.
  const int kept = precision + (text[1] == '-' ? 2 : 1);
  if (text.Length() > kept && kept > point) text.Truncate(kept);
  int length = text.Length();
  while (length > 0 && text[length] == '0') --length;
  if (length > 0 && text[length] == separator) --length;
  text.Truncate(length);
  return text;
}

}  // namespace

std::string FloatToStrFIntl(Extended value, TFloatFormat format, std::int32_t precision, std::int32_t exponentDigits,
                            TFloatValue kind, const TFormatSettings& settings) {
  const char separator = settings.DecimalSeparator;
  const ShortText text = format == ffExponent ? ExponentFormat(value, precision, exponentDigits, kind, separator)
                                              : GeneralFormat(value, precision, exponentDigits, kind, separator);
  return text.ToString();
}

std::string FloatToStr(float value, const TFormatSettings& settings) {
  return FloatToStrFIntl(value, ffGeneral, 15, 0, fvSingle, settings);
}

std::string FloatToStr(double value, const TFormatSettings& settings) {
  return FloatToStrFIntl(value, ffGeneral, 15, 0, fvDouble, settings);
}

std::string FloatToStr(float value) { return FloatToStr(value, DefaultFormatSettings); }

std::string FloatToStr(double value) { return FloatToStr(value, DefaultFormatSettings); }
