#pragma once
// Why the numeric page shows the digits it shows: the exact quotient, the extended quotient it was
// rounded to, and the bits and exact values of the single and the double stored from it.
//
//   ExplainQuotient(1, 3, 0, 1.0f / 3, 1.0 / 3) gives
//     fraction "1/3", quotientDecimal "0.(3)", extendedBits "3FFDAAAAAAAAAAAAAAAB"
//     single: bits "3EAAAAAB", sign 0, biased exponent 125, fraction 0x2AAAAB,
//             exactValue "0.3333333432674407958984375", difference "+1/100663296"
//     dbl:    bits "3FD5555555555555", exactValue "0.333333333333333314829616256247390992939472198486328125"
//     doubleRoundingChanged false
//   1450272376 / 1266607218: dbl.bits "3FF251F168418314" while the exact quotient rounded once to a
//   double gives "3FF251F168418313": doubleRoundingChanged true.
//   -2147483648 / -1: roundedFull "2147483648", stored -2147483648: roundedWrapped true.
//   0 / -5: fraction "0/1", the single and the double negative zeros, exact values "-0".
//
// Every decimal here is exact and written with "." whatever the locale: a binary value always has
// a finite decimal expansion. The exact quotient and the differences may not: their repeating
// digits are written in brackets ("0.1(6)"), and an expansion too long to show ends in "...".
// Bits are upper-case hex digits without a prefix, as the texts for vartypes-calc's commands.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// One stored binary value, field by field.
struct StoredBinary {
  std::string bits;  // "3EAAAAAB"
  bool negative;
  std::uint32_t biasedExponent;
  std::uint64_t fraction;         // the stored fraction field, without the implicit bit
  std::string exactValue;         // "0.3333333432674407958984375"; "-0" for a negative zero
  std::string difference;         // stored minus exact quotient, as a fraction: "+1/100663296", "0"
  std::string differenceDecimal;  // the same in decimal: "+0.0000000099341074625651041(6)"
};

struct QuotientExplanation {
  std::int32_t dividend, divisor;
  std::string fraction;         // in lowest terms: 10 / 4 -> "5/2"
  std::string quotientDecimal;  // enough digits to pass where the stored values differ from it
  std::string extendedBits;     // sign and exponent (4 hex digits), then the 64-bit significand
  std::string roundedFull;      // the extended quotient rounded to an integer, ties to even
  std::int32_t rounded;         // what was kept of it: its low 32 bits
  bool roundedWrapped;          // the kept value is not the full integer
  StoredBinary single, dbl;
  std::string doubleRoundedOnceBits;  // the exact quotient rounded once to binary64
  bool doubleRoundingChanged;         // the stored double differs from that
};

// From the five values one successful division stored; the extended quotient is divided afresh
// from dividend and divisor, so divisor is not zero.
QuotientExplanation ExplainQuotient(std::int32_t dividend, std::int32_t divisor, std::int32_t rounded, float single,
                                    double dbl);

// The explanation as readable lines, in parts: the exact quotient, then one part for each result.
std::vector<std::string> ExactQuotientLines(const QuotientExplanation& explanation);
std::vector<std::string> RoundedLines(const QuotientExplanation& explanation);
std::vector<std::string> SingleLines(const QuotientExplanation& explanation);
std::vector<std::string> DoubleLines(const QuotientExplanation& explanation);

// The lines of the parts given, in order, joined with "\n" (none after the last).
//   JoinLines({ExactQuotientLines(e), SingleLines(e)}) -> "Exact quotient: ...\nSingle (binary32): ..."
std::string JoinLines(std::initializer_list<std::vector<std::string>> parts);
