// The numeric page's steps without a window: the texts they give and what a failure leaves stored.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DivisionSteps.h"
#include "Failures.h"
#include "FloatEnvironment.h"
#include "LocaleSettings.h"

namespace {

class DivisionStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SysInitFPU();
    InitInternational();
  }
  // Starts from a marker in every store, so a store that a step did not reach shows.
  std::int32_t dividend = -1, divisor = -1, rounded = -1;
  float single = -1;
  double dbl = -1;
  DivisionStores Stores() { return {dividend, divisor, rounded, single, dbl}; }
};

TEST_F(DivisionStepsTest, StoresEachValueAndGivesTheThreeTexts) {
  const QuotientTexts texts = RunDivisionSteps("-2147483648", "-1", Stores());
  EXPECT_EQ(texts.rounded, "-2147483648");
  EXPECT_EQ(texts.single, "2147483648");
  EXPECT_EQ(texts.dbl, "2147483648");
  EXPECT_EQ(dividend, INT32_MIN);
  EXPECT_EQ(divisor, -1);
  EXPECT_EQ(rounded, INT32_MIN);
  EXPECT_EQ(single, 2147483648.0f);
  EXPECT_EQ(dbl, 2147483648.0);
}

TEST_F(DivisionStepsTest, AFailureKeepsOnlyTheStepsBeforeIt) {
  const struct {
    const char* dividendText;
    const char* divisorText;
    std::string className;
    std::int32_t dividend, divisor;  // -1 where the step was not reached
  } rows[] = {
      {"x", "3", "EConvertError", -1, -1},
      {"7", "abc", "EConvertError", 7, -1},
      {"1", "0", "EDivByZero", 1, 0},
      {"0", "0", "EInvalidOp", 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.dividendText) + " / " + row.divisorText);
    dividend = divisor = rounded = -1;
    single = -1;
    dbl = -1;
    try {
      RunDivisionSteps(row.dividendText, row.divisorText, Stores());
      ADD_FAILURE() << "no failure";
    } catch (const Exception& failure) {
      EXPECT_EQ(failure.ClassName(), row.className);
    }
    EXPECT_EQ(dividend, row.dividend);
    EXPECT_EQ(divisor, row.divisor);
    EXPECT_EQ(rounded, -1);
    EXPECT_EQ(single, -1.0f);
    EXPECT_EQ(dbl, -1.0);
  }
}

}  // namespace
