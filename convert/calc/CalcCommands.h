#pragma once
// vartypes-calc's commands, one line each, fields separated by one TAB:
//   AnswerCommand("div\t1\t3")        -> "ok\t0\t0.3333333433\t0.33333333333333"
//   AnswerCommand("int\t $FF")        -> "ok\t255"              (the text is the whole rest of the line)
//   AnswerCommand("single\t3EAAAAAB") -> "ok\t0.3333333433"     (FloatToStr of the bit pattern)
//   AnswerCommand("double\t3FD5555555555555") -> "ok\t0.33333333333333"
//   AnswerCommand("field\tdouble\t0\t2\t3FC0000000000000") -> "ok\t0.13"  (FloatToFieldStr, blanks kept;
//       kind single, double or extended; an extended's 20 hex digits give sign and exponent first)
//   AnswerCommand("explain\t1\t3")    -> "ok\t1/3\t3FFDAAAAAAAAAAAAAAAB\t3EAAAAAB\t0.3333333432674407958984375\t"
//                                         "3FD5555555555555\t0.3333333333333333148...\tno"
//       (the fraction, the extended bits, the bits and exact value of the single and of the double,
//       and whether double rounding changed the double; see QuotientExplanation.h)
//   AnswerCommand("div\t1")           -> "error\tusage\tdiv takes two texts"
//   AnswerCommand("sqrt\t2")          -> "error\tusage\tunknown command; one of div, explain, int, single, double, field"
// Hex digits are exactly 8, 16 or 20, either case; width and decimals are plain decimal integers.
// A failure of the conversions is raised for the caller to write as "error CLASS MESSAGE":
//   AnswerCommand("int\t12a") raises EConvertError "\"12a\" is an invalid integer";
//   AnswerCommand("div\t1\t0") raises EDivByZero "Division by zero".
// Texts pass byte for byte: NUL, bytes from 0x80 and CR are part of a text.

#include <cstdint>
#include <string>
#include <string_view>

#include "DivisionSteps.h"
#include "QuotientExplanation.h"

// The line without its LF.
std::string AnswerCommand(std::string_view line);

// One division as the numeric page makes it: the values it stores and the texts it shows.
struct PageDivision {
  std::int32_t dividend = 0, divisor = 0, rounded = 0;
  float single = 0;
  double dbl = 0;
  QuotientTexts texts;

  QuotientExplanation Explain() const { return ExplainQuotient(dividend, divisor, rounded, single, dbl); }
};

PageDivision DividePage(std::string_view dividendText, std::string_view divisorText);
