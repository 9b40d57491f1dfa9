// The settings from the Windows locale of the calling thread.

#include <windows.h>

#include "FloatEnvironment.h"
#include "IntegerText.h"
#include "LocaleSettings.h"

namespace {

// An integer setting: the item's text as an integer (0 when it is none), its low byte kept.
std::uint8_t GetLocaleByte(LCID locale, LCTYPE item) {
  return static_cast<std::uint8_t>(StrToIntDef(GetLocaleStr(locale, item, ""), 0));
}

}  // namespace

char GetLocaleChar(std::uint32_t locale, std::uint32_t item, char fallback) {
  // Four bytes: a text of more than three characters does not fit and counts as unreadable.
  char text[4];
  const int length = GetLocaleInfoA(locale, item, text, sizeof text);
  return length > 0 ? LocaleCharFromText(std::string_view(text, static_cast<std::size_t>(length - 1)), fallback)
                    : fallback;
}

std::string GetLocaleStr(std::uint32_t locale, std::uint32_t item, std::string_view fallback) {
  char text[256];
  const int length = GetLocaleInfoA(locale, item, text, sizeof text);
  return length > 0 ? std::string(text, static_cast<std::size_t>(length - 1)) : std::string(fallback);
}

void GetFormatSettings() {
  const std::uint16_t controlWord = Get8087CW();
  const LCID locale = GetThreadLocale();
  TFormatSettings& settings = DefaultFormatSettings;
  settings.CurrencyString = GetLocaleStr(locale, LOCALE_SCURRENCY, "");
  settings.CurrencyFormat = GetLocaleByte(locale, LOCALE_ICURRENCY);
  settings.NegCurrFormat = GetLocaleByte(locale, LOCALE_INEGCURR);
  settings.ThousandSeparator = GetLocaleChar(locale, LOCALE_STHOUSAND, ',');
  settings.DecimalSeparator = GetLocaleChar(locale, LOCALE_SDECIMAL, '.');
  settings.CurrencyDecimals = GetLocaleByte(locale, LOCALE_ICURRDIGITS);
  Set8087CW(controlWord);
}

void InitInternational() {
  SysLocale = TSysLocale{};
  // The system calls are free to leave the floating-point control word changed; the arithmetic
  // must go on with the word that was in force.
  const std::uint16_t controlWord = Get8087CW();
  SysLocale.FarEast = GetSystemMetrics(SM_DBCSENABLED) != 0;
  SysLocale.MiddleEast = GetSystemMetrics(SM_MIDEASTENABLED) != 0;
  const LCID locale = GetThreadLocale();
  if (locale != 0 && (locale & 0xFFFF) != 0) {
    SysLocale.DefaultLCID = locale;
    SysLocale.PriLangID = locale & 0x3FF;
    SysLocale.SubLangID = (locale >> 10) & 0x3F;
  }
  Set8087CW(controlWord);
  GetFormatSettings();
}
