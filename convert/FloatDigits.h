#pragma once
// Decimal digits of a floating-point value, in fixed or exponent notation, right-aligned in a
// field. The value arrives widened to Extended together with the kind it was widened from; the kind
// fixes how many significant digits are written (the digit budget) and the tolerance of the
// comparisons that count integer digits and find the first digit of a fraction:
//
//   kind         budget  full width  minimum width  exponent length  tolerance
//   fvSingle       10        16            8               4          ~1.1920928955E-7
//   fvDouble       15        22            9               5          ~2.2204460493E-16
//   fvExtended     17        25           10               6          ~1.0842021725E-19
//
// The digits come from repeated division and multiplication by ten in extended arithmetic, so a
// single shows up to ten digits, more than it holds, and a value within the tolerance below a power
// of ten gets a leading zero digit:
//   FloatToFieldStr(0, 10, 1.0f / 3, fvSingle)    -> "0.3333333433"
//   FloatToFieldStr(21, -1, 1.0f / 3, fvSingle)   -> "      3.333333433E-01"
//   FloatToFieldStr(0, 15, 1.0 / 3, fvDouble)     -> "0.333333333333333"
//   FloatToFieldStr(22, -1, 1.0 / 3, fvDouble)    -> " 3.33333333333333E-001"
//   FloatToFieldStr(0, 10, 9999999.0f, fvSingle)  -> "09999999.0000000000"
//   FloatToFieldStr(0, 0, 2.5f, fvSingle)         -> "3"     (a half rounds away from zero)
//   FloatToFieldStr(0, 2, 0.125f, fvSingle)       -> "0.12"  (0.125 + 0.005 rounds below 0.13)
//   FloatToFieldStr(0, 2, 0.125, fvDouble)        -> "0.13"
//   FloatToFieldStr(0, 15, 1e36, fvDouble)        -> " 1.00000000000000E+036" (beyond 10^35:
//                                                    exponent notation, sign slot kept)
//   FloatToFieldStr(6, 10, -infinity, fvDouble)   -> "  -Inf";  a NaN -> "Nan"
//
// width: the field width, blanks in front; 0 asks for no blanks. decimals >= 0: fixed notation with
// that many decimals (at most the budget); decimals < 0: exponent notation, whose mantissa gets
// width - exponent length - 2 digits when the width is below the full width, never fewer than 2.
// The point is always "."; the caller puts in the locale's separator. Every call gives a text and
// none raises; the floating-point environment is left as it was.

#include <cstdint>
#include <string>

#include "Extended.h"
#include "ShortText.h"

// The kind a value was widened from.
enum TFloatValue { fvSingle, fvDouble, fvExtended };

ShortText FloatToFieldText(std::int32_t width, std::int32_t decimals, Extended value, TFloatValue kind);
std::string FloatToFieldStr(std::int32_t width, std::int32_t decimals, Extended value, TFloatValue kind);
