#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "Failures.h"

namespace {

template <class Class>
bool CaughtAs(const std::exception_ptr& raised) {
  try {
    std::rethrow_exception(raised);
  } catch (const Class&) {
    return true;
  } catch (...) {
    return false;
  }
}

// The names of every class of the tree that catches the raised failure, in the tree's order.
std::string CatchingClasses(const std::exception_ptr& raised) {
  using Probe = bool (*)(const std::exception_ptr&);
  const std::pair<const char*, Probe> tree[] = {
      {"Exception", CaughtAs<Exception>},
      {"EExternal", CaughtAs<EExternal>},
      {"EInterror", CaughtAs<EInterror>},
      {"EDivByZero", CaughtAs<EDivByZero>},
      {"ERangeError", CaughtAs<ERangeError>},
      {"EIntOverflow", CaughtAs<EIntOverflow>},
      {"EMathError", CaughtAs<EMathError>},
      {"EInvalidOp", CaughtAs<EInvalidOp>},
      {"EOverflow", CaughtAs<EOverflow>},
      {"EAccessViolation", CaughtAs<EAccessViolation>},
      {"EPrivilege", CaughtAs<EPrivilege>},
      {"EControlC", CaughtAs<EControlC>},
      {"EHeapMemoryError", CaughtAs<EHeapMemoryError>},
      {"EOutOfMemory", CaughtAs<EOutOfMemory>},
      {"EInvalidPointer", CaughtAs<EInvalidPointer>},
      {"EConvertError", CaughtAs<EConvertError>},
      {"EAbort", CaughtAs<EAbort>},
  };
  std::string names;
  for (const auto& [name, caught] : tree)
    if (caught(raised)) names += names.empty() ? name : std::string(" ") + name;
  return names;
}

template <class Class>
std::exception_ptr Raised() {
  return std::make_exception_ptr(Class("message"));
}

TEST(FailuresTest, EachClassTellsItsNameAndIsCaughtByItsAncestors) {
  struct Row {
    std::exception_ptr raised;
    const char* className;
    const char* caughtAs;  // itself and its ancestors, nothing else
  };
  const Row rows[] = {
      {Raised<Exception>(), "Exception", "Exception"},
      {Raised<EExternal>(), "EExternal", "Exception EExternal"},
      {Raised<EInterror>(), "EInterror", "Exception EExternal EInterror"},
      {Raised<EDivByZero>(), "EDivByZero", "Exception EExternal EInterror EDivByZero"},
      {Raised<ERangeError>(), "ERangeError", "Exception EExternal EInterror ERangeError"},
      {Raised<EIntOverflow>(), "EIntOverflow", "Exception EExternal EInterror EIntOverflow"},
      {Raised<EMathError>(), "EMathError", "Exception EExternal EMathError"},
      {Raised<EInvalidOp>(), "EInvalidOp", "Exception EExternal EMathError EInvalidOp"},
      {Raised<EOverflow>(), "EOverflow", "Exception EExternal EMathError EOverflow"},
      {Raised<EAccessViolation>(), "EAccessViolation", "Exception EExternal EAccessViolation"},
      {Raised<EPrivilege>(), "EPrivilege", "Exception EExternal EPrivilege"},
      {Raised<EControlC>(), "EControlC", "Exception EExternal EControlC"},
      {Raised<EHeapMemoryError>(), "EHeapMemoryError", "Exception EHeapMemoryError"},
      {Raised<EOutOfMemory>(), "EOutOfMemory", "Exception EHeapMemoryError EOutOfMemory"},
      {Raised<EInvalidPointer>(), "EInvalidPointer", "Exception EHeapMemoryError EInvalidPointer"},
      {Raised<EConvertError>(), "EConvertError", "Exception EConvertError"},
      {Raised<EAbort>(), "EAbort", "Exception EAbort"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.className);
    EXPECT_EQ(CatchingClasses(row.raised), row.caughtAs);
    try {
      std::rethrow_exception(row.raised);
    } catch (const Exception& failure) {
      EXPECT_EQ(failure.ClassName(), row.className);  // told through the root class
      EXPECT_EQ(failure.Message(), "message");
      EXPECT_EQ(failure.HelpContext(), 0);
    }
  }
}

TEST(RunErrorToExceptTest, EachErrorNumberGivesItsClassAndMessage) {
  struct Row {
    int errorNumber;
    const char* className;
    const char* message;
  };
  const Row rows[] = {
      {1, "EOutOfMemory", "Out of memory"},
      {203, "EOutOfMemory", "Out of memory"},
      {200, "EDivByZero", "Division by zero"},
      {201, "ERangeError", "Range check error"},
      {204, "EInvalidPointer", "Invalid pointer operation"},
      {205, "EOverflow", "Floating point overflow"},
      {206, "EOverflow", "Floating point underflow"},
      {207, "EInvalidOp", "Invalid floating point operation"},
      {215, "EIntOverflow", "Arithmetic overflow"},
      {216, "EAccessViolation", "Access violation"},
      {217, "EControlC", "Control-C hit"},
      {218, "EPrivilege", "Privileged instruction"},
      // No row of their own: the root class, the number zero-filled to three digits.
      {202, "Exception", "Unknown Run-Time error : 202"},
      {255, "Exception", "Unknown Run-Time error : 255"},
      {2, "Exception", "Unknown Run-Time error : 002"},
      {99, "Exception", "Unknown Run-Time error : 099"},
      {1000, "Exception", "Unknown Run-Time error : 1000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.errorNumber);
    try {
      RunErrorToExcept(row.errorNumber);
    } catch (const Exception& failure) {
      EXPECT_EQ(failure.ClassName(), row.className);
      EXPECT_EQ(failure.Message(), row.message);
      EXPECT_EQ(failure.HelpContext(), 0);
    }
  }
}

TEST(MapFaultCodeTest, EachFaultCodeGivesItsErrorNumberAndReset) {
  struct Row {
    std::uint32_t faultCode;
    int errorNumber;
    bool resetFpu;
  };
  const Row rows[] = {
      {0xC0000005, 216, true},   // access violation
      {0xC000001D, 216, true},   // illegal instruction
      {0xC000008C, 201, false},  // array bounds exceeded
      {0xC000008D, 206, true},   // float denormal operand
      {0xC000008E, 200, true},   // float divide by zero
      {0xC000008F, 207, true},   // float inexact result
      {0xC0000090, 207, true},   // float invalid operation
      {0xC0000091, 205, true},   // float overflow
      {0xC0000092, 207, true},   // float stack check
      {0xC0000093, 206, true},   // float underflow
      {0xC0000094, 200, true},   // integer divide by zero
      {0xC0000095, 215, false},  // integer overflow
      {0xC0000096, 218, false},  // privileged instruction
      {0xC00000FD, 202, false},  // stack overflow
      {0xC000013A, 217, true},   // control-C exit
      // Unlisted: error severity (both top bits set) or anything else.
      {0xC0000001, 217, true},
      {0xE06D7363, 217, true},
      {0xFFFFFFFF, 217, true},
      {0x80000003, 255, true},
      {0x40010005, 255, true},
      {0x00000000, 255, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << row.faultCode);
    const FaultMapping mapping = MapFaultCode(row.faultCode);
    EXPECT_EQ(mapping.faultCode, row.faultCode);
    EXPECT_EQ(mapping.errorNumber, row.errorNumber);
    EXPECT_EQ(mapping.resetFpu, row.resetFpu);
  }
}

}  // namespace
