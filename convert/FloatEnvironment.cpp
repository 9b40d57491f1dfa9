#include "FloatEnvironment.h"

#include "Failures.h"

std::uint16_t Default8087CW = 0x1332;

namespace {

constexpr std::uint16_t kExceptionMasks = 0x003F;
// Precision control, rounding control and infinity control: the fields the hardware really obeys.
constexpr std::uint16_t kHardwareFields = 0x1F00;

// The word last loaded, per thread like the control word itself. The hardware holds its fields
// with all six exception masks set; the masks and reserved bits callers see come from here.
thread_local std::uint16_t logicalWord = 0x1332;
// Whether this thread has loaded a word yet. Until it has, the hardware holds whatever the thread
// started with (0x037F in a new process), which is no word of ours.
thread_local bool wordLoaded = false;

void LoadControlWord(std::uint16_t word) {
  logicalWord = word;
  wordLoaded = true;
  const std::uint16_t hardware = word | kExceptionMasks;
  asm volatile("fldcw %0" : : "m"(hardware));
}

// Clears the SSE status flags and keeps its control bits: its masks stay as the process had them.
void ClearSseFlags() {
  std::uint32_t mxcsr;
  asm volatile("stmxcsr %0" : "=m"(mxcsr));
  mxcsr &= ~std::uint32_t{kExceptionMasks};
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

// The fault code for the first condition that fails, in the unit's own priority order (stack
// fault, invalid operand, denormal, zero divide, overflow, underflow, precision).
FaultCode FaultCodeOf(std::uint16_t failing) {
  if (failing & fcInvalid) return (failing & fcStackFault) ? kFloatStackCheck : kFloatInvalidOperation;
  if (failing & fcDenormal) return kFloatDenormalOperand;
  if (failing & fcZeroDivide) return kFloatDivideByZero;
  if (failing & fcOverflow) return kFloatOverflow;
  if (failing & fcUnderflow) return kFloatUnderflow;
  return kFloatInexactResult;
}

struct FaultRow {
  FaultCode code;
  FaultMapping mapping;
};
constexpr FaultRow kFaultTable[] = {
    {kAccessViolation, {216, true}},        {kIllegalInstruction, {216, true}},  {kArrayBoundsExceeded, {201, false}},
    {kFloatDenormalOperand, {206, true}},   {kFloatDivideByZero, {200, true}},   {kFloatInexactResult, {207, true}},
    {kFloatInvalidOperation, {207, true}},  {kFloatOverflow, {205, true}},       {kFloatStackCheck, {207, true}},
    {kFloatUnderflow, {206, true}},         {kIntegerDivideByZero, {200, true}}, {kIntegerOverflow, {215, false}},
    {kPrivilegedInstruction, {218, false}}, {kStackOverflow, {202, false}},      {kControlCExit, {217, true}},
};

}  // namespace

void SysResetFPU() {
  asm volatile("fninit" ::: "memory");
  LoadControlWord(Default8087CW);
  ClearSseFlags();
}

void SysInitFPU() {
  SysResetFPU();
  asm volatile("fwait" ::: "memory");
}

void Set8087CW(std::uint16_t word) {
  Default8087CW = word;
  asm volatile("fnclex" ::: "memory");
  LoadControlWord(word);
}

std::uint16_t Get8087CW() {
  // A thread that has loaded nothing yet is due to load Default8087CW: that is the word in force.
  if (!wordLoaded) return Default8087CW;
  std::uint16_t hardware;
  asm volatile("fnstcw %0" : "=m"(hardware));
  // The hardware always reads bit 6 as set and holds every mask set: both come from the logical word.
  return static_cast<std::uint16_t>((hardware & kHardwareFields) | (logicalWord & ~kHardwareFields));
}

void RaiseFloatConditions(std::uint16_t statusWord) {
  const std::uint16_t failing = statusWord & static_cast<std::uint16_t>(~logicalWord) & kExceptionMasks;
  if (failing == 0) return;
  asm volatile("fnclex" ::: "memory");
  RaiseMappedFault(MapFaultCode(FaultCodeOf(failing | (statusWord & fcStackFault))), __builtin_return_address(0));
}

FaultMapping MapFaultCode(std::uint32_t faultCode) {
  for (const FaultRow& row : kFaultTable)
    if (row.code == faultCode) return row.mapping;
  const bool errorSeverity = (faultCode >> 30) == 3;
  return {errorSeverity ? 217 : 255, true};
}

void RaiseMappedFault(FaultMapping mapping, void* address) {
  if (mapping.resetFpu) SysResetFPU();
  RunErrorToExcept(mapping.errorNumber, address);
}
