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
#include <utility>

class Exception {
 public:
  // Records the call stack for the stack trace of the diagnostic log, from the function that
  // creates the failure on: the constructors themselves leave no frame of their own (every class
  // below inlines its constructor into the creating function), so for
  //   void Check() { ... throw EConvertError(text); }
  // Frames().front() lies inside Check.
  [[gnu::noinline]] explicit Exception(std::string message);
  // A failure made ahead of the time it is raised records no frames: its raise point (RaisedAt)
  // or its catch site gives them. That spares the stack walk, which reads the unwind tables of
  // every library on the stack.
  struct Unrecorded {};
  Exception(std::string message, Unrecorded) : message_(std::move(message)) {}
  virtual ~Exception() = default;

  const std::string& Message() const { return message_; }
  std::int32_t HelpContext() const { return 0; }
  virtual std::string_view ClassName() const { return "Exception"; }

  // The saved return addresses, innermost first; the first is the address the failure was raised at.
  std::span<void* const> Frames() const { return {frames_, static_cast<std::size_t>(frameCount_)}; }

  // Makes address the point the failure was raised at, for failures raised on behalf of other code
  // (a processor fault, a floating-point condition found after an operation): the frames recorded
  // inside that address are dropped, and address is the first frame. Where the recorded frames do
  // not pass through address, it becomes the only frame.
  void RaisedAt(void* address);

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

// One class of the tree: derives from Base and adds only its name. The constructor is always
// inlined, so the first recorded frame is the function that creates the failure.
template <class Base, failure_detail::Name ClassNameText>
class FailureClass : public Base {
 public:
  [[gnu::always_inline]] explicit FailureClass(std::string message) : Base(std::move(message)) {}
  FailureClass(std::string message, Exception::Unrecorded unrecorded) : Base(std::move(message), unrecorded) {}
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
// It records no frames of its own: those of the start-up would say nothing about an exhaustion.
const EOutOfMemory& OutOfMemoryFailure();

// Raises the failure for a run-time error number, raised at address (nullptr: where
// RunErrorToExcept was called); never returns.
//   200 -> EDivByZero "Division by zero"      207 -> EInvalidOp "Invalid floating point operation"
//   205 -> EOverflow "Floating point overflow" 202 -> Exception "Unknown Run-Time error : 202"
[[noreturn]] void RunErrorToExcept(int errorNumber, void* address = nullptr);
