// The settings from the POSIX locale that the environment names.

#include <langinfo.h>
#include <locale.h>

#include "FloatEnvironment.h"
#include "LocaleSettings.h"

namespace {

// One item of the locale as one byte, or the fallback when the locale did not load.
char GetLocaleChar(locale_t locale, nl_item item, char fallback) {
  if (locale == locale_t{}) return fallback;
  const char* text = nl_langinfo_l(item, locale);
  return text ? LocaleCharFromText(text, fallback) : fallback;
}

}  // namespace

void GetFormatSettings() {
  // The C library's locale code is free to leave the floating-point control word changed; the
  // arithmetic must go on with the word that was in force.
  const std::uint16_t controlWord = Get8087CW();
  // A locale object of our own: setlocale would change how the whole process formats numbers.
  // The empty name makes the C library take LC_ALL, LC_NUMERIC and LANG in that order.
  const locale_t user = newlocale(LC_NUMERIC_MASK, "", locale_t{});
  DefaultFormatSettings.ThousandSeparator = GetLocaleChar(user, THOUSEP, ',');
  DefaultFormatSettings.DecimalSeparator = GetLocaleChar(user, RADIXCHAR, '.');
  if (user != locale_t{}) freelocale(user);
  Set8087CW(controlWord);
}

void InitInternational() {
  SysLocale = TSysLocale{};
  GetFormatSettings();
}
