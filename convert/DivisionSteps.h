#pragma once
// The numeric page's steps, one source for the window and for vartypes-calc: parse both texts,
// divide the first by the second afresh for each of the three forms, and give the three texts.
//   RunDivisionSteps("1", "3", stores)  -> {"0", "0.3333333433", "0.33333333333333"}
//   RunDivisionSteps("10", "4", stores) -> {"2", "2.5", "2.5"}  ("2,5" with "," as separator)
//
// Each value is stored as soon as its step completes, in this order: dividend, divisor, rounded,
// single, double. A failure leaves at once and keeps what was stored before it:
//   "7", "abc" -> EConvertError; only the dividend (7) was stored
//   "1", "0"   -> EDivByZero; dividend and divisor stored, the three quotients untouched
//   "0", "0"   -> EInvalidOp; likewise

#include <cstdint>
#include <string>
#include <string_view>

// Where the steps store what they compute; the page's globals A, B, C, D and E, for the window.
struct DivisionStores {
  std::int32_t& dividend;
  std::int32_t& divisor;
  std::int32_t& rounded;
  float& single;
  double& dbl;
};

// What the three result labels show: IntToStr of the rounded quotient, FloatToStr of the single
// and of the double.
struct QuotientTexts {
  std::string rounded, single, dbl;
};

QuotientTexts RunDivisionSteps(std::string_view dividendText, std::string_view divisorText,
                               const DivisionStores& stores);
