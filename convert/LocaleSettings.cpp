/*
 * Defines the shared locale records and the filter for one-byte settings.
 */
#include "LocaleSettings.h"

TFormatSettings DefaultFormatSettings;
TSysLocale SysLocale;

char LocaleCharFromText(std::string_view itemText, char fallback) {
  if (itemText.size() != 1) return fallback;
  // Unsigned, because 0xD9 in a signed char is negative and would pass as below 0x80.
  const auto byte = static_cast<unsigned char>(itemText.front());
  return byte != 0 && byte < 0x80 ? itemText.front() : fallback;
}
