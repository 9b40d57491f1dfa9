/*
 * Parses two texts and makes three separate divisions, each reading the operands back through
 * stores, so a result must not share a variable with an operand.
 */
#include "DivisionSteps.h"

#include "FloatText.h"
#include "IntegerText.h"
#include "Quotient.h"

QuotientTexts RunDivisionSteps(std::string_view dividendText, std::string_view divisorText,
                               const DivisionStores& stores) {
  stores.dividend = StrToInt(dividendText);
  stores.divisor = StrToInt(divisorText);
  stores.rounded = RoundedQuotient(stores.dividend, stores.divisor);
  stores.single = SingleQuotient(stores.dividend, stores.divisor);
  stores.dbl = DoubleQuotient(stores.dividend, stores.divisor);
  return {IntToStr(stores.rounded), FloatToStr(stores.single), FloatToStr(stores.dbl)};
}
