#pragma once
// The text of a single or a double in the general format with precision 15.
//   FloatToStr(2.5) -> "2.5"; FloatToStr(1.0 / 3) -> "0.33333333333333";
//   FloatToStr(1.0f / 3) -> "0.3333333433"; FloatToStr(float(1) / 100000) -> "0.999999975E-5"
//
// Fixed notation, cut (not rounded) to the precision and stripped of trailing zeros and a bare
// separator; exponent notation, stripped the same way, for a nonzero magnitude below 0.00001 or an
// integer part longer than the precision (a minus sign counts):
//   FloatToStr(2.0 / 3) -> "0.66666666666666"     (15 decimals written, the fifteenth cut off)
//   FloatToStr(9999999.0f) -> "09999999"           (the single's leading zero digit)
//   FloatToStr(-123456789012345.0) -> "-1.23456789012345E14"; FloatToStr(1e15) -> "1E15"
//   FloatToStr(1e-300) -> "1E-300"; NaN -> "Nan"; infinities -> "+Inf", "-Inf"; -0.0 -> "-0"
// The only setting read is the decimal separator: with "," FloatToStr(2.5) -> "2,5".

#include <cstdint>
#include <string>

#include "Extended.h"
#include "FloatDigits.h"
#include "FormatSettings.h"

std::string FloatToStr(float value);   // uses DefaultFormatSettings
std::string FloatToStr(double value);  // uses DefaultFormatSettings
std::string FloatToStr(float value, const TFormatSettings& settings);
std::string FloatToStr(double value, const TFormatSettings& settings);

enum TFloatFormat { ffGeneral, ffExponent };

// The work behind FloatToStr. precision -1 or above 17 means 17; exponentDigits is the least
// number of exponent digits in exponent notation (at most 4; 0 or less drops every leading zero). The value
// is narrowed to kind before its digits are generated.
//   FloatToStrFIntl(Extended(1) / 3, ffGeneral, 15, 0, fvDouble, settings) -> "0.33333333333333"
//   FloatToStrFIntl(2.5, ffExponent, 15, 2, fvDouble, settings)    -> "2.50000000000000E+00"
std::string FloatToStrFIntl(Extended value, TFloatFormat format, std::int32_t precision, std::int32_t exponentDigits,
                            TFloatValue kind, const TFormatSettings& settings);
