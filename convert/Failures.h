#pragma once
// The failure classes. Every failure the program raises is an object of a class derived from
// Exception: a message (UTF-8 bytes) and a help context, which is 0 throughout. The class alone
// tells the kind of failure; ClassName() gives its name as text ("EDivByZero").
//
//   Exception
//     EExternal                      failures that come from a processor fault
//       EInterror                    integer faults (lower-case e after Int, on purpose)
//         EDivByZero ERangeError EIntOverflow
//       EMathError                   floating-point faults
//         EInvalidOp EOverflow
//       EAccessViolation EPrivilege EControlC
//     EHeapMemoryError
//       EOutOfMemory EInvalidPointer
//     EConvertError                  bad text for a conversion
//     EAbort                         a failure that passes silently
//
// A floating-point division by zero raises EDivByZero; there is no separate class for it.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class Exception {
 public:
  // Records the call stack at the point of creation, which is where the failure is raised, for the
  // stack trace of the diagnostic log.
  explicit Exception(std::string message);
  virtual ~Exception() = default;

  const std::string& Message() const { return message_; }
  std::int32_t HelpContext() const { return 0; }
  virtual std::string_view ClassName() const { return "Exception"; }

  // The saved return addresses, innermost first; the first is the address the failure was raised at.
  std::span<void* const> Frames() const { return {frames_, static_cast<std::size_t>(frameCount_)}; }

 private:
  std::string message_;
  static constexpr int kMaxFrames = 32;
  void* frames_[kMaxFrames];
  int frameCount_ = 0;
};

namespace failure_detail {
// A class name usable as a template argument.
template <std::size_t N>
struct Name {
  constexpr Name(const char (&text)[N]) { std::copy_n(text, N, chars); }
  char chars[N];
};
}  // namespace failure_detail

// One class of the tree: derives from Base and adds only its name.
template <class Base, failure_detail::Name ClassNameText>
class FailureClass : public Base {
 public:
  using Base::Base;
  std::string_view ClassName() const override { return ClassNameText.chars; }
};

using EExternal = FailureClass<Exception, "EExternal">;
using EInterror = FailureClass<EExternal, "EInterror">;
using EDivByZero = FailureClass<EInterror, "EDivByZero">;
using ERangeError = FailureClass<EInterror, "ERangeError">;
using EIntOverflow = FailureClass<EInterror, "EIntOverflow">;
using EMathError = FailureClass<EExternal, "EMathError">;
using EInvalidOp = FailureClass<EMathError, "EInvalidOp">;
using EOverflow = FailureClass<EMathError, "EOverflow">;
using EAccessViolation = FailureClass<EExternal, "EAccessViolation">;
using EPrivilege = FailureClass<EExternal, "EPrivilege">;
using EControlC = FailureClass<EExternal, "EControlC">;
using EHeapMemoryError = FailureClass<Exception, "EHeapMemoryError">;
using EOutOfMemory = FailureClass<EHeapMemoryError, "EOutOfMemory">;
using EInvalidPointer = FailureClass<EHeapMemoryError, "EInvalidPointer">;
using EConvertError = FailureClass<Exception, "EConvertError">;
using EAbort = FailureClass<Exception, "EAbort">;

// The one "Out of memory" failure, created on the first call (made at start-up), before memory
// can run out, so that reporting an exhaustion needs nothing new beyond the copy a throw makes.
const EOutOfMemory& OutOfMemoryFailure();

// Raises the failure for a run-time error number; never returns.
//   200 -> EDivByZero "Division by zero"      207 -> EInvalidOp "Invalid floating point operation"
//   205 -> EOverflow "Floating point overflow" 202 -> Exception "Unknown Run-Time error : 202"
[[noreturn]] void RunErrorToExcept(int errorNumber);

// How the fault filter maps a processor fault code to a run-time error number, and whether the
// floating-point unit is reset before the failure is raised. Kept as data: on Linux the faults
// come from status flags rather than from the operating system, but the numbers are the same.
struct FaultMapping {
  std::uint32_t faultCode;
  int errorNumber;
  bool resetFpu;
};
// 0xC000008E (float divide by zero) -> {200, true}; 0xC0000095 (integer overflow) -> {215, false};
// an unlisted code with both top bits set -> {217, true}; any other -> {255, true}.
// The two faults the filter absorbs (access violation on a prefetch, illegal instruction of the
// start-up SSE probe) are Windows-only and not part of this mapping.
FaultMapping MapFaultCode(std::uint32_t faultCode);
