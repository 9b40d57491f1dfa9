#pragma once
// One x87 instruction at a time under a given control word, with the status flags it raised: the
// hardware side of the comparisons with the software extended type. x86 only. Every exception
// stays masked, as the program keeps them, and the caller's control word is back afterwards.

#include <cstdint>
#include <cstring>

#include "ExtendedBits.h"

namespace x87 {

// An 80-bit value as the unit loads and stores it.
struct Register {
  unsigned char bytes[10];
};

inline Register ToRegister(ExtendedBits bits) {
  Register value;
  std::memcpy(value.bytes, &bits.significand, 8);
  std::memcpy(value.bytes + 8, &bits.signAndExponent, 2);
  return value;
}

inline ExtendedBits FromRegister(const Register& value) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, value.bytes, 8);
  std::memcpy(&bits.signAndExponent, value.bytes + 8, 2);
  return bits;
}

template <class Value>
struct Outcome {
  Value value;
  std::uint16_t flags;  // invalid, denormal, zero divide, overflow, underflow, inexact
};

// The instruction sequences below run between these two: the masked control word is loaded and
// the flags cleared before, the flags read and the caller's word loaded back after.
#define X87_BEGIN "fnstcw %[saved]\n\tfldcw %[word]\n\tfnclex\n\t"
#define X87_END "\n\tfnstsw %[status]\n\tfldcw %[saved]"

enum Operation { kAdd, kSubtract, kMultiply, kDivide };

// a op b, rounded under the control word.
inline Outcome<ExtendedBits> Arithmetic(Operation operation, ExtendedBits a, ExtendedBits b, std::uint16_t word) {
  const Register x = ToRegister(a), y = ToRegister(b);
  Register result;
  std::uint16_t saved, status;
  const std::uint16_t masked = word | 0x3F;
#define X87_ARITHMETIC(instruction)                                                \
  asm volatile(X87_BEGIN "fldt %[y]\n\tfldt %[x]\n\t" instruction                  \
                         " %%st(1), %%st\n\tfstpt %[result]\n\t"                   \
                         "fstp %%st(0)" X87_END                                    \
               : [status] "=m"(status), [result] "=m"(result), [saved] "=m"(saved) \
               : [word] "m"(masked), [x] "m"(x), [y] "m"(y)                        \
               : "st", "st(1)")
  switch (operation) {
    case kAdd:
      X87_ARITHMETIC("fadd");
      break;
    case kSubtract:
      X87_ARITHMETIC("fsub");
      break;
    case kMultiply:
      X87_ARITHMETIC("fmul");
      break;
    case kDivide:
      X87_ARITHMETIC("fdiv");
      break;
  }
#undef X87_ARITHMETIC
  return {FromRegister(result), static_cast<std::uint16_t>(status & 0x3F)};
}

enum Order { kLess, kEqual, kGreater, kUnordered };

// The quiet comparison of a with b.
inline Outcome<Order> Compare(ExtendedBits a, ExtendedBits b, std::uint16_t word) {
  const Register x = ToRegister(a), y = ToRegister(b);
  std::uint16_t saved, status;
  const std::uint16_t masked = word | 0x3F;
  bool zero, parity, carry;
  asm volatile(X87_BEGIN "fldt %[y]\n\tfldt %[x]\n\tfucomip %%st(1), %%st\n\tfstp %%st(0)" X87_END
               : [status] "=m"(status), [saved] "=m"(saved), "=@ccz"(zero), "=@ccp"(parity), "=@ccc"(carry)
               : [word] "m"(masked), [x] "m"(x), [y] "m"(y)
               : "st", "st(1)");
  const Order order = parity ? kUnordered : zero ? kEqual : carry ? kLess : kGreater;
  return {order, static_cast<std::uint16_t>(status & 0x3F)};
}

// One operand in, one result out: Value result from the operand x, by sequence.
#define X87_ONE_OPERAND(Value, controlWord, operand, sequence)                     \
  const auto x = operand;                                                          \
  Value result;                                                                    \
  std::uint16_t saved, status;                                                     \
  const std::uint16_t masked = (controlWord) | 0x3F;                               \
  asm volatile(X87_BEGIN sequence X87_END                                          \
               : [status] "=m"(status), [result] "=m"(result), [saved] "=m"(saved) \
               : [word] "m"(masked), [x] "m"(x)                                    \
               : "st");                                                            \
  return Outcome<Value> { result, static_cast<std::uint16_t>(status & 0x3F) }

inline Outcome<ExtendedBits> Lift(Outcome<Register> outcome) { return {FromRegister(outcome.value), outcome.flags}; }

// The value stored as a single, a double, a rounded or truncated 64-bit integer.
inline Outcome<std::uint32_t> ToSingle(ExtendedBits a, std::uint16_t word) {
  X87_ONE_OPERAND(std::uint32_t, word, ToRegister(a), "fldt %[x]\n\tfstps %[result]");
}
inline Outcome<std::uint64_t> ToDouble(ExtendedBits a, std::uint16_t word) {
  X87_ONE_OPERAND(std::uint64_t, word, ToRegister(a), "fldt %[x]\n\tfstpl %[result]");
}
inline Outcome<std::int64_t> RoundToInt64(ExtendedBits a, std::uint16_t word) {
  X87_ONE_OPERAND(std::int64_t, word, ToRegister(a), "fldt %[x]\n\tfistpll %[result]");
}
inline Outcome<std::int64_t> TruncToInt64(ExtendedBits a, std::uint16_t word) {
  X87_ONE_OPERAND(std::int64_t, word, ToRegister(a), "fldt %[x]\n\tfisttpll %[result]");
}

// The value rounded to a whole extended value.
inline Outcome<Register> RoundToIntegralRegister(ExtendedBits a, std::uint16_t word) {
  X87_ONE_OPERAND(Register, word, ToRegister(a), "fldt %[x]\n\tfrndint\n\tfstpt %[result]");
}
inline Outcome<ExtendedBits> RoundToIntegral(ExtendedBits a, std::uint16_t word) {
  return Lift(RoundToIntegralRegister(a, word));
}

// Loads, exact: a 64-bit integer, a single or a double widened to extended.
inline Outcome<Register> FromInt64Register(std::int64_t a) {
  X87_ONE_OPERAND(Register, 0x037F, a, "fildll %[x]\n\tfstpt %[result]");
}
inline Outcome<Register> FromSingleRegister(std::uint32_t a) {
  X87_ONE_OPERAND(Register, 0x037F, a, "flds %[x]\n\tfstpt %[result]");
}
inline Outcome<Register> FromDoubleRegister(std::uint64_t a) {
  X87_ONE_OPERAND(Register, 0x037F, a, "fldl %[x]\n\tfstpt %[result]");
}
inline Outcome<ExtendedBits> FromInt64(std::int64_t a) { return Lift(FromInt64Register(a)); }
inline Outcome<ExtendedBits> FromSingle(std::uint32_t a) { return Lift(FromSingleRegister(a)); }
inline Outcome<ExtendedBits> FromDouble(std::uint64_t a) { return Lift(FromDoubleRegister(a)); }

#undef X87_ONE_OPERAND
#undef X87_BEGIN
#undef X87_END

}  // namespace x87
