#include "FloatEnvironment.h"

#include "Extended.h"
#include "Failures.h"

std::uint16_t Default8087CW = 0x1332;

namespace {

constexpr std::uint16_t kExceptionMasks = 0x003F;
// Precision control, rounding control and infinity control: the fields the hardware really obeys.
constexpr std::uint16_t kHardwareFields = 0x1F00;

// The word last loaded, per thread like the control word itself. The hardware holds its fields
// with all six exception masks set; the masks and reserved bits callers see come from here.
thread_local std::uint16_t logicalWord = 0x1332;
// Whether this thread has loaded a word yet. Until it has, the unit holds whatever the thread
// started with (0x037F in a new process), which is no word of ours.
thread_local bool wordLoaded = false;

#if VARTYPES_SOFT_EXTENDED

// The software unit: its control word and its sticky flags, which the arithmetic of Extended reads
// and raises. It never traps, so it holds the logical word as it is.
void UnitInitialize() { SoftExtended::ClearStatusFlags(); }
void UnitWait() {}
void UnitClearFlags() { SoftExtended::ClearStatusFlags(); }
void UnitLoad(std::uint16_t word) { SoftExtended::SetControlWord(word); }
std::uint16_t UnitControlWord() { return SoftExtended::ControlWord(); }

#else

// The x87 unit, and the SSE unit beside it whose flags are cleared with the x87 ones.
void ClearSseFlags() {
  std::uint32_t mxcsr;
  asm volatile("stmxcsr %0" : "=m"(mxcsr));
  mxcsr &= ~std::uint32_t{kExceptionMasks};  // its masks stay as the process had them
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}
void UnitInitialize() {
  asm volatile("fninit" ::: "memory");
  ClearSseFlags();
}
void UnitWait() { asm volatile("fwait" ::: "memory"); }
void UnitClearFlags() { asm volatile("fnclex" ::: "memory"); }
void UnitLoad(std::uint16_t word) {
  const std::uint16_t hardware = word | kExceptionMasks;
  asm volatile("fldcw %0" : : "m"(hardware));
}
std::uint16_t UnitControlWord() {
  std::uint16_t hardware;
  asm volatile("fnstcw %0" : "=m"(hardware));
  return hardware;
}

#endif

void LoadControlWord(std::uint16_t word) {
  logicalWord = word;
  wordLoaded = true;
  UnitLoad(word);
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
  UnitInitialize();
  LoadControlWord(Default8087CW);
}

void SysInitFPU() {
  SysResetFPU();
  UnitWait();
}

void Set8087CW(std::uint16_t word) {
  Default8087CW = word;
  UnitClearFlags();
  LoadControlWord(word);
}

std::uint16_t Get8087CW() {
  // A thread that has loaded nothing yet is due to load Default8087CW: that is the word in force.
  if (!wordLoaded) return Default8087CW;
  // The hardware always reads bit 6 as set and holds every mask set: both come from the logical word.
  return static_cast<std::uint16_t>((UnitControlWord() & kHardwareFields) | (logicalWord & ~kHardwareFields));
}

void RaiseFloatConditions(std::uint16_t statusWord) {
  const std::uint16_t failing = statusWord & static_cast<std::uint16_t>(~logicalWord) & kExceptionMasks;
  if (failing == 0) return;
  UnitClearFlags();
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
