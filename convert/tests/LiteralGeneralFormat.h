#pragma once
// The general format written out plainly, step by step, as the reference the tests and the float
// fuzz target hold FloatToStr to: precision 15 and no exponent digits, as FloatToStr asks for it,
// on the digits of the digit generation's literal steps (LiteralDigits.h), with the text indexed
// from 1. Where FloatText.cpp works on the generator's short text in place, this takes each step as
// it reads; both must give the same text for every single and double.
//   literal_digits::GeneralFormat(1.0 / 3, fvDouble, ',') -> "0,33333333333333"
//   literal_digits::GeneralFormat(1e-5f, fvSingle, '.')  -> "0.999999975E-5"

#include <string>

#include "LiteralDigits.h"

namespace literal_digits {

inline std::string GeneralFormat(Extended value, TFloatValue kind, char separator) {
  constexpr int kPrecision = 15;
  const Extended threshold = Extended(1) / Extended(100000);  // one rounding: the nearest to 0.00001
  const Extended narrowed =
      kind == fvSingle ? Extended(static_cast<float>(value)) : Extended(static_cast<double>(value));
  const bool tooSmall = value < threshold && value > -threshold && value != 0;
  const auto text = [](const std::string& bytes) {
    Text t;
    t.Insert(1, bytes);
    return t;
  };
  Text r;
  int pos = 0;
  bool tooLarge = false;
  if (!tooSmall) {
    r = text(literal_digits::FloatToFieldStr(0, kPrecision, narrowed, kind));
    pos = r.Find('.');
    if (pos > 0) r[pos] = separator;
    tooLarge = pos > kPrecision + 1 || r.Find('E') > 0;
  }
  if (tooSmall || tooLarge) {
    // The exponent format: the generator's exponent notation, its blanks removed, the separator in
    // the point's place and every leading zero of the exponent dropped.
    r = text(literal_digits::FloatToFieldStr(kPrecision + (kind == fvSingle ? 6 : 7), -1, narrowed, kind));
    while (r.Length() > 0 && r[1] == ' ') r.Delete(1);
    r[r[1] == '-' ? 3 : 2] = separator;
    if (const int j = r.Find('E') + 2; j > 2) {
      for (int excess = r.Length() - j + 1; excess > 0 && r[j] == '0'; --excess) {
        r.Delete(j);
        if (r.Length() < j) {
          r.Delete(j - 2);
          r.Delete(j - 2);
          break;
        }
      }
    }
    if (const int m = r.Find('E'); m > 0) {
      if (r[m + 1] == '+') r.Delete(m + 1);
      int i = m - 1;
      while (i > 1 && r[i] == '0') r.Delete(i--);
      if (i > 0 && r[i] == separator) r.Delete(i);
    }
    return r.String();
  }
  if (pos == 0) return r.String();
  const int l = r[1] == '-' ? kPrecision + 2 : kPrecision + 1;
  if (r.Length() > l && l > pos) r.SetLength(l);
  while (r.Length() > 0 && r[r.Length()] == '0') r.SetLength(r.Length() - 1);
  if (r.Length() > 0 && r[r.Length()] == separator) r.SetLength(r.Length() - 1);
  return r.String();
}

}  // namespace literal_digits
