#include <gtest/gtest.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "FloatEnvironment.h"
#include "LocaleSettings.h"

namespace {

constexpr const char* kCommaLocale = "ru_RU.UTF-8";  // decimal separator ",", thousands U+202F

// Runs each test under an environment of its own and gives the program-wide settings and the
// locale variables back afterwards, so the tests do not depend on the order they run in.
class LocaleSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (Saved& variable : saved_) {
      const char* value = std::getenv(variable.name);
      if (value) variable.value = value;
    }
    settings_ = DefaultFormatSettings;
    sysLocale_ = SysLocale;

    locale_t comma = newlocale(LC_NUMERIC_MASK, kCommaLocale, locale_t{});
    if (comma == locale_t{}) {
      const char* ci = std::getenv("CI");
      if (ci && std::strcmp(ci, "true") == 0)
        FAIL() << "the locale " << kCommaLocale << " is not installed; CI must generate it";
      GTEST_SKIP() << "the locale " << kCommaLocale << " is not installed on this machine";
    }
    freelocale(comma);
  }

  void TearDown() override {
    for (const Saved& variable : saved_) SetVariable(variable.name, variable.value);
    DefaultFormatSettings = settings_;
    SysLocale = sysLocale_;
  }

  static void SetVariable(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }

 private:
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  Saved saved_[3] = {{"LC_ALL", {}}, {"LC_NUMERIC", {}}, {"LANG", {}}};
  TFormatSettings settings_;
  TSysLocale sysLocale_;
};

TEST_F(LocaleSettingsTest, SeparatorsFollowTheEnvironmentInPosixOrder) {
  using Value = std::optional<std::string>;
  struct Row {
    Value lcAll, lcNumeric, lang;
    char decimal;
  };
  const Value comma = kCommaLocale, point = "C.UTF-8", none;
  const Row rows[] = {
      {comma, none, none, ','},
      {point, none, none, '.'},
      {point, comma, comma, '.'},  // LC_ALL wins over both others
      {none, comma, point, ','},   // LC_NUMERIC wins over LANG
      {none, none, comma, ','},
      {"", none, comma, ','},  // an empty variable counts as unset
      {none, none, none, '.'},
      {"no_SUCH.locale", none, none, '.'},  // does not load: the fallbacks
      {none, "no_SUCH.locale", comma, '.'},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lcAll.value_or("-") + " / " + row.lcNumeric.value_or("-") + " / " + row.lang.value_or("-"));
    SetVariable("LC_ALL", row.lcAll);
    SetVariable("LC_NUMERIC", row.lcNumeric);
    SetVariable("LANG", row.lang);
    // Left over from an earlier reading: every field must be written again.
    DefaultFormatSettings.DecimalSeparator = '#';
    DefaultFormatSettings.ThousandSeparator = '#';
    SysLocale.DefaultLCID = 0;

    InitInternational();

    EXPECT_EQ(DefaultFormatSettings.DecimalSeparator, row.decimal);
    // No locale here has a one-byte ASCII thousands separator: "" in C.UTF-8, U+202F in Russian.
    EXPECT_EQ(DefaultFormatSettings.ThousandSeparator, ',');
    EXPECT_EQ(SysLocale.DefaultLCID, 1033u);
    EXPECT_EQ(DefaultFormatSettings.CurrencyString, "$");
  }
}

TEST_F(LocaleSettingsTest, TheProcessWideLocaleAndControlWordAreLeftAlone) {
  const std::uint16_t controlWord = Get8087CW();
  setenv("LC_ALL", kCommaLocale, 1);
  InitInternational();
  ASSERT_EQ(DefaultFormatSettings.DecimalSeparator, ',');

  EXPECT_EQ(Get8087CW(), controlWord);
  EXPECT_EQ(Default8087CW, controlWord);

  EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 2.5);
  EXPECT_STREQ(text, "2.5");
  EXPECT_EQ(std::strtod("0.5", nullptr), 0.5);
}

TEST(LocaleCharFromTextTest, OnlyASingleAsciiByteIsTaken) {
  struct Row {
    std::string_view text;
    char expected;
  };
  const Row rows[] = {
      {",", ','},
      {".", '.'},
      {"'", '\''},
      {"", '.'},
      {std::string_view("\0", 1), '.'},
      {"\xD9\xAB", '.'},      // U+066B, the Arabic decimal separator
      {"\xE2\x80\xAF", '.'},  // U+202F, narrow no-break space
      {"\xA0", '.'},          // a lone byte of a legacy code page
      {",,", '.'},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text));
    EXPECT_EQ(LocaleCharFromText(row.text, '.'), row.expected);
  }
  EXPECT_EQ(LocaleCharFromText("", ','), ',');
}

}  // namespace
