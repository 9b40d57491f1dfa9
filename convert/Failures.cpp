#include "Failures.h"

#include <execinfo.h>

#include <array>
#include <cstdio>

Exception::Exception(std::string message) : message_(std::move(message)) {
  frameCount_ = backtrace(frames_, kMaxFrames);
}

namespace {

constexpr std::array kFaultTable = {
    FaultMapping{0xC0000005, 216, true},   // access violation
    FaultMapping{0xC000001D, 216, true},   // illegal instruction
    FaultMapping{0xC000008C, 201, false},  // array bounds exceeded
    FaultMapping{0xC000008D, 206, true},   // float denormal operand
    FaultMapping{0xC000008E, 200, true},   // float divide by zero
    FaultMapping{0xC000008F, 207, true},   // float inexact result
    FaultMapping{0xC0000090, 207, true},   // float invalid operation
    FaultMapping{0xC0000091, 205, true},   // float overflow
    FaultMapping{0xC0000092, 207, true},   // float stack check
    FaultMapping{0xC0000093, 206, true},   // float underflow
    FaultMapping{0xC0000094, 200, true},   // integer divide by zero
    FaultMapping{0xC0000095, 215, false},  // integer overflow
    FaultMapping{0xC0000096, 218, false},  // privileged instruction
    FaultMapping{0xC00000FD, 202, false},  // stack overflow
    FaultMapping{0xC000013A, 217, true},   // control-C exit
};

const EInvalidPointer& InvalidPointer() {
  static const EInvalidPointer failure("Invalid pointer operation");
  return failure;
}

}  // namespace

const EOutOfMemory& OutOfMemoryFailure() {
  static const EOutOfMemory failure("Out of memory");
  return failure;
}

FaultMapping MapFaultCode(std::uint32_t faultCode) {
  for (const FaultMapping& row : kFaultTable)
    if (row.faultCode == faultCode) return row;
  const bool errorSeverity = (faultCode >> 30) == 3;
  return {faultCode, errorSeverity ? 217 : 255, true};
}

void RunErrorToExcept(int errorNumber) {
  switch (errorNumber) {
    case 1:
    case 203:
      throw OutOfMemoryFailure();
    case 200:
      throw EDivByZero("Division by zero");
    case 201:
      throw ERangeError("Range check error");
    case 204:
      throw InvalidPointer();
    case 205:
      throw EOverflow("Floating point overflow");
    case 206:
      throw EOverflow("Floating point underflow");
    case 207:
      throw EInvalidOp("Invalid floating point operation");
    case 215:
      throw EIntOverflow("Arithmetic overflow");
    case 216:
      throw EAccessViolation("Access violation");
    case 217:
      throw EControlC("Control-C hit");
    case 218:
      throw EPrivilege("Privileged instruction");
    default: {
      char text[48];
      std::snprintf(text, sizeof text, "Unknown Run-Time error : %3.3d", errorNumber);
      throw Exception(text);
    }
  }
}
