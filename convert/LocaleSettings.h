#pragma once
// The user's locale, read once at start-up: the decimal separator (and the thousands separator)
// into DefaultFormatSettings, and the locale identifiers into SysLocale. The locale is taken from
// the environment as POSIX orders it (LC_ALL, then LC_NUMERIC, then LANG) without changing the
// process-wide C locale, so printf and strtod keep writing and reading "." whatever the user's
// locale is.
//
//   LC_ALL=ru_RU.UTF-8  -> DefaultFormatSettings.DecimalSeparator == ','
//   LC_ALL=C.UTF-8      -> '.'
//   LC_ALL=no_SUCH.xyz  -> '.' (a locale that does not load gives the fallbacks)

#include <cstdint>
#include <string_view>

#include "FormatSettings.h"

// Locale identifiers in the Windows numbering. There is no such number for a POSIX locale, so
// they keep US English (1033: primary language 9, sublanguage 1), and both flags stay clear: a
// UTF-8 locale is neither a double-byte code page nor a right-to-left one in that sense.
struct TSysLocale {
  std::uint32_t DefaultLCID = 1033;
  std::uint16_t PriLangID = 9;
  std::uint16_t SubLangID = 1;
  bool FarEast = false;     // double-byte character support
  bool MiddleEast = false;  // right-to-left support
};
extern TSysLocale SysLocale;

// Run once at start-up: fills SysLocale, then calls GetFormatSettings.
void InitInternational();

// Fills DefaultFormatSettings from the user's locale: DecimalSeparator from the locale's radix
// character, ThousandSeparator from its thousands separator; the currency fields keep their start
// values, since nothing reads them. The floating-point control word in force is read before the
// locale calls and loaded again after them (Get8087CW / Set8087CW).
void GetFormatSettings();

// The byte a one-byte setting takes from the locale's text for it: the text itself when it is
// exactly one ASCII byte, otherwise the fallback. A longer text (a multi-byte UTF-8 character
// such as U+066B, or U+202F as a thousands separator) would leave a broken UTF-8 byte in every
// number text if its first byte were taken.
//   LocaleCharFromText(",", '.') -> ','    LocaleCharFromText("\xD9\xAB", '.') -> '.'
//   LocaleCharFromText("", '.') -> '.'
char LocaleCharFromText(std::string_view itemText, char fallback);
