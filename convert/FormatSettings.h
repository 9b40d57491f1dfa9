#pragma once
// The number settings of the user's locale, read once at start-up (LocaleSettings.h). Only the
// decimal separator is read by anything in the program. The two separators are filled from the
// locale, "." and "," when it has no one-byte ASCII text for them; the currency fields keep the
// start values below.

#include <cstdint>
#include <string>

struct TFormatSettings {
  std::uint8_t CurrencyFormat = 1;
  std::uint8_t NegCurrFormat = 5;
  char ThousandSeparator = ',';
  char DecimalSeparator = '.';
  std::uint8_t CurrencyDecimals = 2;
  std::string CurrencyString = "$";
};

// The system-wide record: filled by InitInternational at start-up, only read afterwards.
extern TFormatSettings DefaultFormatSettings;
