/*
 * Describes the failure being handled by rethrowing it and sorting it by type. An Exception
 * supplies its own name and saved frames, while std::bad_alloc and foreign types get a backtrace
 * taken at the catch site. The result points at the failure without owning it, so for an Exception
 * it must be used before the caller's handler ends.
 */
#include "CaughtFailure.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <new>

namespace {

std::string CurrentExceptionTypeName() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (!type) return "nil";
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                   &std::free);
  // __cxa_demangle returns null on failure, so the mangled name stands in.
  return status == 0 ? name.get() : type->name();
}

// For failures that carry no frames of their own: the frames of the catch site, without this
// function's own.
void CaptureHere(TCaughtFailure& caught) {
  void* frames[32];
  const int count = backtrace(frames, 32);
  // Entry 0 lies in this function; of five entries, entry 1 becomes address and 2 to 4 become
  // frames.
  if (count < 2) return;
  caught.address = frames[1];
  caught.frames.assign(frames + 2, frames + count);
}

}  // namespace

TCaughtFailure CatchCurrentFailure() {
  TCaughtFailure caught;
  // A bare throw with no exception in hand would call std::terminate.
  if (!std::current_exception()) {
    caught.className = "nil";
    return caught;
  }
  try {
    throw;
  } catch (const Exception& failure) {
    caught.failure = &failure;
    caught.className = failure.ClassName();
    const auto frames = failure.Frames();
    if (!frames.empty()) {
      caught.address = frames.front();
      caught.frames.assign(frames.begin() + 1, frames.end());
    }
  } catch (const std::bad_alloc&) {
    caught.failure = &OutOfMemoryFailure();
    caught.className = caught.failure->ClassName();
    CaptureHere(caught);
  } catch (...) {
    caught.className = CurrentExceptionTypeName();
    CaptureHere(caught);
  }
  return caught;
}
