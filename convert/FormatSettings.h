#pragma once
// The number settings of the user's locale, read once at start-up. Only the decimal separator is
// read by anything in the program; the other fields keep their documented start values.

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
