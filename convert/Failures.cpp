/*
 * Builds failures with their stack traces and turns run-time error numbers into throws. The
 * recording constructor captures the stack; RunErrorToExcept picks class and message by number,
 * and RaiseAt moves the start of the trace to the raise address before throwing. Two failures are
 * kept as static objects and thrown as copies.
 */
#include "Failures.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <execinfo.h>
#endif

#include <algorithm>
#include <cstdio>

namespace {

// The return addresses of the calling thread's stack, innermost first.
int CaptureFrames(void** frames, int capacity) {
#ifdef _WIN32
  return CaptureStackBackTrace(0, static_cast<DWORD>(capacity), frames, nullptr);
#else
  return backtrace(frames, capacity);
#endif
}

}  // namespace

Exception::Exception(std::string message) : message_(std::move(message)) {
  // The two extra slots make up for frames dropped at the front, so a deep stack can still fill
  // kMaxFrames.
  void* recorded[kMaxFrames + 2];
  const int count = CaptureFrames(recorded, kMaxFrames + 2);
  // The trace starts at the constructor's caller. Before it come the constructor's own frame and,
  // where a sanitizer wraps backtrace, the wrapper's; when the caller is not found, only the first
  // is dropped.
  void* const* const caller = std::find(recorded, recorded + count, __builtin_return_address(0));
  // std::min keeps first at 0 when nothing was captured. With the caller at index 1 of 34 frames,
  // 33 remain and 32 are kept.
  const int first = caller != recorded + count ? static_cast<int>(caller - recorded) : std::min(count, 1);
  frameCount_ = std::min(count - first, kMaxFrames);
  std::copy_n(recorded + first, frameCount_, frames_);
}

void Exception::RaisedAt(void* address) {
  void** const end = frames_ + frameCount_;
  void** const raisePoint = std::find(frames_, end, address);
  if (raisePoint == end) {
    frames_[0] = address;
    frameCount_ = 1;
    return;
  }
  // Moves the tail to the front, which std::copy allows as the target starts no later than the
  // source: a raise point at index 3 of 10 leaves 7 frames.
  frameCount_ = static_cast<int>(std::copy(raisePoint, end, frames_) - frames_);
}

namespace {

const EInvalidPointer& InvalidPointer() {
  static const EInvalidPointer failure("Invalid pointer operation");
  return failure;
}

// Taking the failure by value keeps RaisedAt off the static objects, and the deduced type makes
// the throw keep the concrete class.
template <class Failure>
[[noreturn]] void RaiseAt(Failure failure, void* address) {
  failure.RaisedAt(address);
  throw failure;
}

}  // namespace

const EOutOfMemory& OutOfMemoryFailure() {
  static const EOutOfMemory failure("Out of memory", Exception::Unrecorded{});
  return failure;
}

void RunErrorToExcept(int errorNumber, void* address) {
  // Must be read here: inside RaiseAt it would no longer name this function's caller.
  if (!address) address = __builtin_return_address(0);
  switch (errorNumber) {
    case 1:
    case 203:
      RaiseAt(OutOfMemoryFailure(), address);
    case 200:
      RaiseAt(EDivByZero("Division by zero"), address);
    case 201:
      RaiseAt(ERangeError("Range check error"), address);
    case 204:
      RaiseAt(InvalidPointer(), address);
    case 205:
      RaiseAt(EOverflow("Floating point overflow"), address);
    case 206:
      RaiseAt(EOverflow("Floating point underflow"), address);
    case 207:
      RaiseAt(EInvalidOp("Invalid floating point operation"), address);
    case 215:
      RaiseAt(EIntOverflow("Arithmetic overflow"), address);
    case 216:
      RaiseAt(EAccessViolation("Access violation"), address);
    case 217:
      RaiseAt(EControlC("Control-C hit"), address);
    case 218:
      RaiseAt(EPrivilege("Privileged instruction"), address);
    default: {
      char text[48];
      // Pads to three digits, so 7 reads "007".
      std::snprintf(text, sizeof text, "Unknown Run-Time error : %3.3d", errorNumber);
      RaiseAt(Exception(text), address);
    }
  }
}
