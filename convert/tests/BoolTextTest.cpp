#include <gtest/gtest.h>

#include <cstdint>

#include "BoolText.h"

namespace {

// The word lists are program-wide; every test starts from the empty lists of a fresh program.
class BoolTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TrueBoolStrs.clear();
    FalseBoolStrs.clear();
  }
  void TearDown() override { SetUp(); }
};

TEST_F(BoolTextTest, WordsAndDigitsOfEveryByteValue) {
  struct Row {
    std::uint8_t byte;  // a Boolean as one byte: any non-zero value is true
    const char* word;
    const char* digits;
  };
  const Row rows[] = {
      {0, "False", "0"},
      {1, "True", "-1"},
      {2, "True", "-1"},
      {255, "True", "-1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(int{row.byte});
    EXPECT_EQ(BoolToStr(row.byte, true), row.word);
    EXPECT_EQ(BoolToStr(row.byte, false), row.digits);
  }
}

TEST_F(BoolTextTest, DigitsLeaveTheListsEmptyAndTheFirstWordsFillBoth) {
  BoolToStr(true, false);
  BoolToStr(false, false);
  EXPECT_TRUE(TrueBoolStrs.empty());
  EXPECT_TRUE(FalseBoolStrs.empty());

  EXPECT_EQ(BoolToStr(false, true), "False");
  EXPECT_EQ(TrueBoolStrs, std::vector<std::string>{"True"});
  EXPECT_EQ(FalseBoolStrs, std::vector<std::string>{"False"});
}

TEST_F(BoolTextTest, AListThatHasEntriesIsUsedUnchanged) {
  TrueBoolStrs = {"", "Yes"};  // an empty first entry gives empty text
  EXPECT_EQ(BoolToStr(true, true), "");
  EXPECT_EQ(TrueBoolStrs, (std::vector<std::string>{"", "Yes"}));
  EXPECT_EQ(FalseBoolStrs, std::vector<std::string>{"False"});  // only the empty list was filled

  FalseBoolStrs = {"Nein"};
  EXPECT_EQ(BoolToStr(false, true), "Nein");
}

}  // namespace
