/*
 * Pins down how ShortText edits clamp at its 255-byte limit and outside its 1-based positions.
 */
#include <gtest/gtest.h>

#include <string>

#include "ShortText.h"

namespace {

// 250 + 10 makes 260, so the last five 'a's drop off.
TEST(ShortTextTest, KeepsAtMost255Bytes) {
  ShortText text(std::string(250, 'a'));
  text.InsertFill(1, 10, 'b');
  EXPECT_EQ(text.Length(), 255);
  EXPECT_EQ(text.View(), std::string(10, 'b') + std::string(245, 'a'));
  text.Delete(1, 300);
  EXPECT_EQ(text.Length(), 0);
}

// Delete ignores positions 0 and 4, while Insert clamps 99 to the end and -3 to the front.
TEST(ShortTextTest, EditsOutsideTheTextChangeNothing) {
  ShortText text("2.5");
  text.Delete(0, 1);
  text.Delete(4, 1);
  text.Truncate(10);
  EXPECT_EQ(text.View(), "2.5");
  text.Insert(99, "E");
  text.Insert(-3, "-");
  EXPECT_EQ(text.View(), "-2.5E");
  EXPECT_EQ(text.Find('.'), 3);
  EXPECT_EQ(text.Find('x'), 0);
}

}  // namespace
