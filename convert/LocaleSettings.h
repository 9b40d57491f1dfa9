#pragma once
// The user's locale, read once at start-up: the decimal separator (and the thousands separator)
// into DefaultFormatSettings, and the locale identifiers into SysLocale.
//
// On Linux and other POSIX systems the locale is taken from the environment as POSIX orders it
// (LC_ALL, then LC_NUMERIC, then LANG) without changing the process-wide C locale, so printf and
// strtod keep writing and reading "." whatever the user's locale is.
//
//   LC_ALL=ru_RU.UTF-8  -> DefaultFormatSettings.DecimalSeparator == ','
//   LC_ALL=C.UTF-8      -> '.'
//   LC_ALL=no_SUCH.xyz  -> '.' (a locale that does not load gives the fallbacks)
//
// On Windows it is the calling thread's locale (GetThreadLocale), read item by item with
// GetLocaleInfoA: the separators, the currency string, format, negative format and decimals.
//
//   Russian (1049)        -> ','        US English (1033) -> '.'

#include <cstdint>
#include <string>
#include <string_view>

#include "FormatSettings.h"

// Locale identifiers in the Windows numbering. On Windows they come from the thread's locale and
// the two flags from GetSystemMetrics. There is no such number for a POSIX locale, so there they
// keep US English (1033: primary language 9, sublanguage 1), and both flags stay clear: a UTF-8
// locale is neither a double-byte code page nor a right-to-left one in that sense.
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
// values on POSIX, where nothing reads them, and come from the locale on Windows. The
// floating-point control word in force is read before the locale calls and loaded again after
// them (Get8087CW / Set8087CW).
void GetFormatSettings();

// The byte a one-byte setting takes from the locale's text for it: the text itself when it is
// exactly one ASCII byte, otherwise the fallback. A longer text (a multi-byte UTF-8 character
// such as U+066B, or U+202F as a thousands separator) would leave a broken UTF-8 byte in every
// number text if its first byte were taken.
//   LocaleCharFromText(",", '.') -> ','    LocaleCharFromText("\xD9\xAB", '.') -> '.'
//   LocaleCharFromText("", '.') -> '.'
char LocaleCharFromText(std::string_view itemText, char fallback);

#ifdef _WIN32
// One item of a Windows locale (LOCALE_SDECIMAL...) as one byte: LocaleCharFromText of its text,
// or the fallback when the item cannot be read. The text is read into four bytes, so one of more
// than three characters counts as unreadable.
//   GetLocaleChar(1049, LOCALE_SDECIMAL, '.') -> ','    GetLocaleChar(0x7F7F, ..., '.') -> '.'
char GetLocaleChar(std::uint32_t locale, std::uint32_t item, char fallback);
// The whole text of an item (up to 255 bytes, as the ANSI code page has it), or the fallback.
//   GetLocaleStr(1033, LOCALE_SCURRENCY, "") -> "$"
std::string GetLocaleStr(std::uint32_t locale, std::uint32_t item, std::string_view fallback);
#endif
