// The string page joins Edit3 and Edit4 into Label12; the logical page shows "False".

#include "Fixtures.h"

namespace {

using StringPage = MainWindowFixture;
using LogicalPage = MainWindowFixture;

struct JoinRow {
  const char* first;
  const char* second;
  const char* joined;
};

TEST_F(StringPage, JoinsBothTextsByteForByte) {
  // The one-sided rows catch swapped or dropped operands, the spaced row catches trimming, and
  // "a&b" catches an ampersand taken as a shortcut mark.
  const JoinRow rows[] = {
      {"Hello", "World", "HelloWorld"},
      {"", "", ""},
      {"ab", "", "ab"},
      {"", "cd", "cd"},
      {" a ", " b ", " a  b "},
      {"Привет", " мир", "Привет мир"},
      {"a&b", "", "a&b"},
  };
  SelectPage(1);
  for (const JoinRow& row : rows) {
    SCOPED_TRACE(row.joined);
    // One window serves all rows, so text left from the previous row must go before typing.
    form->Edit3->SetText("");
    form->Edit4->SetText("");
    Type(form->Edit3, QString::fromUtf8(row.first));
    Type(form->Edit4, QString::fromUtf8(row.second));
    Click(form->Button2);
    EXPECT_EQ(form->Label12->Caption(), row.joined);
    // Checks the operands apart, since a correct join alone would not show where the split fell.
    EXPECT_EQ(ChrS, row.first);
    EXPECT_EQ(StrS, row.second);
  }
}

TEST_F(StringPage, ASecondClickReadsBothBoxesAgain) {
  SelectPage(1);
  Type(form->Edit3, "one");
  Type(form->Edit4, "two");
  Click(form->Button2);
  // Edit3 keeps "one", so the join must be "onethree"; appending to the old result would give
  // "onetwoonethree".
  form->Edit4->SetText("");
  Type(form->Edit4, "three");
  Click(form->Button2);
  EXPECT_EQ(form->Label12->Caption(), "onethree");
  // The left edge stays at 104 although the text grew from six to eight characters.
  EXPECT_EQ(form->Label12->Left(), 104);
}

TEST_F(LogicalPage, ShowsFalseWhateverTheBoxesSayAndWhateverRanBefore) {
  EXPECT_EQ(form->Label16->Caption(), "Label16");
  SelectPage(2);
  Click(form->Button3);
  EXPECT_EQ(form->Label16->Caption(), "False");
  // True and False gives the False shown in Label16.
  EXPECT_TRUE(blnL1);
  EXPECT_FALSE(blnL2);
  EXPECT_FALSE(blnL3);
  form->Edit5->SetText("5<3");
  form->Edit6->SetText("");
  SelectPage(1);
  Click(form->Button2);
  SelectPage(2);
  Click(form->Button3);
  EXPECT_EQ(form->Label16->Caption(), "False");
  EXPECT_EQ(form->Label15->Caption(), "blnL1 and blnL3= ");
}

}  // namespace
