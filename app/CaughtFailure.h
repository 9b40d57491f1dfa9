#pragma once
// What is known of the failure being handled, for the report and the diagnostic log. Call
// CatchCurrentFailure() inside a catch block (or std::terminate's handler):
//   catch (...) { TCaughtFailure f = CatchCurrentFailure(); }
//   throw EConvertError("x")  -> failure = the EConvertError, className "EConvertError"
//   throw std::bad_alloc()    -> failure = the EOutOfMemory made in advance, "Out of memory"
//   throw 42                  -> failure = nullptr (foreign), className "int"
//   no failure in hand        -> failure = nullptr, className "nil"

#include <string>
#include <vector>

#include "Failures.h"

struct TCaughtFailure {
  const Exception* failure = nullptr;  // nullptr for a foreign failure
  std::string className;
  void* address = nullptr;    // where it was raised (for a foreign one: where it was caught)
  std::vector<void*> frames;  // the saved frames outside that address, innermost first

  bool Silent() const { return dynamic_cast<const EAbort*>(failure) != nullptr; }
};

TCaughtFailure CatchCurrentFailure();
