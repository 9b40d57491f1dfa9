#pragma once
// The text of a single or a double in the general format with precision 15.
//   FloatToStr(2.5) -> "2.5"; FloatToStr(1.0 / 3) -> "0.33333333333333";
//   FloatToStr(1.0f / 3) -> "0.3333333433"; FloatToStr(float(1) / 100000) -> "0.999999975E-5"

#include <string>

#include "FormatSettings.h"

std::string FloatToStr(float value);   // uses DefaultFormatSettings
std::string FloatToStr(double value);  // uses DefaultFormatSettings
std::string FloatToStr(float value, const TFormatSettings& settings);
std::string FloatToStr(double value, const TFormatSettings& settings);
