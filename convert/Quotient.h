#pragma once
// The quotient of two 32-bit integers, formed in extended precision. Each call divides afresh.
// A zero divisor raises EDivByZero "Division by zero" (EInvalidOp "Invalid floating point
// operation" for 0 / 0); nothing of the quotient is produced, and the floating-point environment
// is clean again afterwards.

#include <cstdint>

#include "Extended.h"

// Rounded to an integer with ties to even, then the low 32 bits: 7 / 2 -> 4, 5 / 2 -> 2,
// -2147483648 / -1 -> -2147483648.
std::int32_t RoundedQuotient(std::int32_t dividend, std::int32_t divisor);
// The extended quotient itself, rounded once from the exact one: 1 / 3 -> 0x3FFD AAAAAAAAAAAAAAAB.
Extended ExtendedQuotient(std::int32_t dividend, std::int32_t divisor);
// The extended quotient stored as binary32: 1 / 3 -> 0x3EAAAAAB.
float SingleQuotient(std::int32_t dividend, std::int32_t divisor);
// The extended quotient stored as binary64, rounded twice on purpose:
// 1450272376 / 1266607218 -> 0x3FF251F168418314.
double DoubleQuotient(std::int32_t dividend, std::int32_t divisor);
