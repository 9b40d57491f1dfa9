// The locale settings on Windows: read from the calling thread's locale through GetLocaleInfoA.

#include <gtest/gtest.h>
#include <windows.h>

#include "FloatEnvironment.h"
#include "FloatText.h"
#include "LocaleSettings.h"

namespace {

constexpr LCID kRussian = 1049, kUsEnglish = 1033, kGerman = 1031;
constexpr LCID kNoSuchLocale = 0x7FFF;

TEST(WindowsLocaleTest, GetLocaleCharTakesAOneByteItemOrTheFallback) {
  struct Row {
    LCID locale;
    LCTYPE item;
    char expected;
  };
  const Row rows[] = {
      {kRussian, LOCALE_SDECIMAL, ','},
      {kGerman, LOCALE_SDECIMAL, ','},
      {kUsEnglish, LOCALE_SDECIMAL, '.'},
      {kUsEnglish, LOCALE_STHOUSAND, ','},
      {kGerman, LOCALE_STHOUSAND, '.'},
      {kUsEnglish, LOCALE_SENGLISHLANGUAGENAME, '#'},  // "English" does not fit in four bytes
      {kUsEnglish, LOCALE_SABBREVLANGNAME, '#'},       // "ENU" fits, but is no one-byte text
      {kNoSuchLocale, LOCALE_SDECIMAL, '#'},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.locale << " item " << row.item);
    EXPECT_EQ(GetLocaleChar(row.locale, row.item, '#'), row.expected);
  }
}

TEST(WindowsLocaleTest, GetLocaleStrTakesTheWholeTextOrTheFallback) {
  EXPECT_EQ(GetLocaleStr(kUsEnglish, LOCALE_SCURRENCY, "?"), "$");
  EXPECT_EQ(GetLocaleStr(kUsEnglish, LOCALE_SENGLISHLANGUAGENAME, "?"), "English");
  EXPECT_EQ(GetLocaleStr(kNoSuchLocale, LOCALE_SCURRENCY, "?"), "?");
}

// Runs a test under a thread locale of its own and gives the settings and the locale back after.
class ThreadLocaleTest : public testing::Test {
 protected:
  void TearDown() override {
    SetThreadLocale(threadLocale_);
    DefaultFormatSettings = settings_;
    SysLocale = sysLocale_;
  }

 private:
  LCID threadLocale_ = GetThreadLocale();
  TFormatSettings settings_ = DefaultFormatSettings;
  TSysLocale sysLocale_ = SysLocale;
};

TEST_F(ThreadLocaleTest, InitInternationalReadsTheThreadsLocale) {
  struct Row {
    LCID locale;
    char decimal;
    std::uint16_t primaryLanguage, sublanguage;
    const char* single;
  };
  const Row rows[] = {
      {kRussian, ',', 0x19, 1, "0,999999975E-5"},
      {kUsEnglish, '.', 0x09, 1, "0.999999975E-5"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.locale);
    ASSERT_TRUE(SetThreadLocale(row.locale));
    DefaultFormatSettings.DecimalSeparator = '#';  // left over from an earlier reading
    InitInternational();
    EXPECT_EQ(DefaultFormatSettings.DecimalSeparator, row.decimal);
    EXPECT_EQ(SysLocale.DefaultLCID, row.locale);
    EXPECT_EQ(SysLocale.PriLangID, row.primaryLanguage);
    EXPECT_EQ(SysLocale.SubLangID, row.sublanguage);
    EXPECT_EQ(FloatToStr(1.0f / 100000), row.single);
  }
  EXPECT_EQ(DefaultFormatSettings.CurrencyString, "$");
  EXPECT_EQ(DefaultFormatSettings.CurrencyDecimals, 2);
}

TEST_F(ThreadLocaleTest, TheControlWordInForceIsKept) {
  SysInitFPU();
  Set8087CW(0x1F32);  // rounding toward zero
  InitInternational();
  EXPECT_EQ(Get8087CW(), 0x1F32);
  SysInitFPU();
}

}  // namespace
