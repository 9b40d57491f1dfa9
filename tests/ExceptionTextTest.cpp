// The error dialog's text and title, byte for byte.

#include <gtest/gtest.h>

#include "DialogSentences.h"
#include "ExceptionText.h"

namespace {

struct TextRow {
  std::string message;
  std::string shown;  // what stands before the two CRs
};

TEST(ExceptionDialogText, FullStopRuleAndTheTwoSentences) {
  const TextRow rows[] = {
      {"abc", "abc."},
      {"abc.", "abc."},
      {"", ""},
      {"%s and %d", "%s and %d."},
      {"\"12a\" is an invalid integer", "\"12a\" is an invalid integer."},
      {"Division by zero", "Division by zero."},
      {"Привет", "Привет."},                          // valid UTF-8, shown unchanged, ends in a multi-byte letter
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9."},            // not UTF-8 from the first byte: re-encoded
      {"caf\xE9", "caf\xC3\xA9."},                    // not UTF-8 at the end
      {"\x80 euro", "\x80 euro."},                    // a lone continuation byte passes the test as it stands
      {"\xC3", "\xC3\x83."},                          // a lead byte with nothing after it fails
      {"\x81\x9D\xE9", "\xC2\x81\xC2\x9D\xC3\xA9."},  // bytes the code page leaves undefined keep their code points
      {"\xE9 \x93x\x94", "\xC3\xA9 \xE2\x80\x9Cx\xE2\x80\x9D."},
  };
  for (const TextRow& row : rows) EXPECT_EQ(ExceptionDialogText(row.message), row.shown + kDialogTail) << row.message;
}

TEST(ExceptionDialogText, LenientUtf8Test) {
  const std::pair<std::string, bool> rows[] = {
      {"", true},
      {"plain", true},
      {"Привет", true},
      {"\xF0\x9F\x98\x80", true},
      {"\xC0\x80", true},      // overlong passes
      {"\xED\xA0\x80", true},  // a surrogate passes
      {"\xF8\xFF", true},
      {"\xE2\x82", false},
      {"\xE2\x82x", false},
      {"x\xF0\x9F\x98", false},
  };
  for (const auto& [text, valid] : rows) EXPECT_EQ(IsLenientUtf8(text), valid) << text;
}

TEST(TitleFromExecutablePath, NameWithoutFolderAndExtension) {
  const std::pair<std::string, std::string> rows[] = {
      {"/usr/local/bin/vartypes", "vartypes"},
      {"/opt/a.b/my.app.bin", "my.app"},
      {"/opt/tools/demo", "demo"},
      {"/opt/.hidden", ""},
      {"vartypes", "vartypes"},
      {"/opt/caf\xE9", "caf\xC3\xA9"},
      {"/opt/Проба.bin", "Проба"},
  };
  for (const auto& [path, title] : rows) EXPECT_EQ(TitleFromExecutablePath(path), title) << path;
}

}  // namespace
