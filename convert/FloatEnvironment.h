#pragma once
// The floating-point environment every computation runs in: the x87 unit with a 64-bit
// significand, rounding to nearest with ties to even, and three conditions that are failures:
// invalid operation, division by zero and overflow. Denormal operands, underflows and inexact
// results pass silently.
//
// How the failures are detected: the unit's exception masks stay SET in the hardware, so no
// instruction ever traps (a real unmasked trap would turn arithmetic elsewhere in the process,
// the GUI toolkit's included, into a SIGFPE crash). Instead, code that divides reads the status
// word right after the division and hands it to RaiseFloatConditions(), which raises the failure
// a trap would have raised. The SSE control register is left at its default (all masked) for the
// same reason; the program's own arithmetic is x87 only.
//
// The control word callers see is the LOGICAL word: the precision and rounding fields as the
// hardware holds them, and the exception masks as they were last asked for. So after
// SysInitFPU(), Get8087CW() -> 0x1332 although the hardware holds 0x133F
// (and reads back 0x137F: the unit always reports reserved bit 6 as set).
//
// With the software Extended (see Extended.h) the unit is SoftExtended's control word and sticky
// flags: the same words, flags and failures, and nothing to empty or wait for.

#include <cstdint>

// The control word loaded at start-up, on each new thread and after each failure:
//   bits 0-5 exception masks: invalid 0, denormal 1, zero-divide 0, overflow 0, underflow 1,
//            precision 1 (0 = the condition is a failure);
//   bits 8-9 precision control 3 (64-bit significand); bits 10-11 rounding 0 (nearest, even);
//   bit 12 infinity control 1.
// Set8087CW() replaces it.
extern std::uint16_t Default8087CW;  // 0x1332 at start

// Empties the register stack, clears every exception flag (the SSE ones too, keeping the SSE
// masks) and loads Default8087CW, waiting for the unit. Run at start-up and first thing on every new thread.
void SysInitFPU();
// The same without the wait: discards whatever a failed operation left on the stack and in the
// flags. Run before a floating-point failure is raised.
void SysResetFPU();

// Makes word the new Default8087CW, clears pending exception flags and loads it.
//   Set8087CW(0x1F32) -> rounding toward zero from now on; Get8087CW() -> 0x1F32.
void Set8087CW(std::uint16_t word);
// The logical control word in force (see above): 0x1332 after SysInitFPU(). On a thread that has
// not loaded a word yet, Default8087CW, the word it is due to load: so reading the word before
// SysInitFPU() and setting it back after does not turn the start-up word into another.
std::uint16_t Get8087CW();

// The x87 status flags (bits 0-6 of the status word).
enum FloatCondition : std::uint16_t {
  fcInvalid = 0x01,
  fcDenormal = 0x02,
  fcZeroDivide = 0x04,
  fcOverflow = 0x08,
  fcUnderflow = 0x10,
  fcPrecision = 0x20,
  fcStackFault = 0x40,
};

// Given the status word read right after an operation: if it flags a condition that the logical
// control word treats as a failure, clears the flags, resets the unit (SysResetFPU) and raises the
// failure of that condition; otherwise returns and leaves the flags alone.
//   fcZeroDivide            -> EDivByZero "Division by zero"
//   fcInvalid               -> EInvalidOp "Invalid floating point operation"
//   fcOverflow|fcPrecision  -> EOverflow "Floating point overflow"
//   fcPrecision             -> returns (inexact results pass)
// The failure is raised at the caller's address, the operation that found the condition.
void RaiseFloatConditions(std::uint16_t statusWord);

// The processor faults that become failures, by their Windows status codes: the codes a Windows
// fault filter receives, which the mapping below is stated in. A Linux signal is first turned
// into one of them (the fault signals of the shell).
enum FaultCode : std::uint32_t {
  kAccessViolation = 0xC0000005,
  kIllegalInstruction = 0xC000001D,
  kArrayBoundsExceeded = 0xC000008C,
  kFloatDenormalOperand = 0xC000008D,
  kFloatDivideByZero = 0xC000008E,
  kFloatInexactResult = 0xC000008F,
  kFloatInvalidOperation = 0xC0000090,
  kFloatOverflow = 0xC0000091,
  kFloatStackCheck = 0xC0000092,
  kFloatUnderflow = 0xC0000093,
  kIntegerDivideByZero = 0xC0000094,
  kIntegerOverflow = 0xC0000095,
  kPrivilegedInstruction = 0xC0000096,
  kStackOverflow = 0xC00000FD,
  kControlCExit = 0xC000013A,
};

// What a fault becomes: the run-time error number RunErrorToExcept turns into a failure, and
// whether the floating-point unit is reset before the failure is raised. The unit is kept as the
// fault left it only after an integer overflow, an array-bounds fault, a privileged instruction
// and a stack overflow, which do not involve it.
//   kFloatDivideByZero -> {200, true}  kIntegerOverflow -> {215, false}  kStackOverflow -> {202, false}
//   an unlisted code with both top bits set (error severity) -> {217, true}; any other -> {255, true}
struct FaultMapping {
  int errorNumber;
  bool resetFpu;
};
FaultMapping MapFaultCode(std::uint32_t faultCode);

// Resets the unit if the mapping says so and raises its failure as if at address.
//   RaiseMappedFault(MapFaultCode(kIntegerDivideByZero), pc) -> EDivByZero "Division by zero"
[[noreturn]] void RaiseMappedFault(FaultMapping mapping, void* address);
