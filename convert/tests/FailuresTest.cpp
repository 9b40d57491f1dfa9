/*
 * Checks the failure classes by raising and catching them, and the step from a run-time error
 * number to a raised failure. One table names each class with its parent and holds functions that
 * raise and catch it; every pair of rows is tried, and the C++ handlers must agree with the parent
 * names. A second table pairs error numbers with the class name and message expected. The last
 * test looks at the recorded frames when the raise address is given by the caller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>
#include <string_view>

#include "Failures.h"

namespace {

// Tells whether a handler for Class would take the failure, which includes failures of classes
// derived from it. Other failures end in the catch-all and give false, so nothing escapes to the
// test. The pointer must not be null, as std::rethrow_exception requires.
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

// The tree, each class once with its parent: a failure of one class must be caught as exactly
// the classes on its way up to Exception.
struct TreeRow {
  const char* name;
  const char* parent;  // nullptr for the root
  // Makes a new failure of the row's class and hands it over without letting it propagate.
  std::exception_ptr (*raise)();
  bool (*catches)(const std::exception_ptr&);
};

template <class Class>
TreeRow Node(const char* name, const char* parent) {
  // The lambda captures nothing, so it converts to a plain function pointer and rows for different
  // classes share one type. The failure is made from Class itself, so its full type is kept for
  // the handlers.
  return {name, parent, [] { return std::make_exception_ptr(Class("message")); }, CaughtAs<Class>};
}

// A new class needs its own row, and its parent must be a row too, since DescendsFrom looks
// parents up here by name.
const TreeRow kTree[] = {
    Node<Exception>("Exception", nullptr),
    Node<EExternal>("EExternal", "Exception"),
    Node<EInterror>("EInterror", "EExternal"),
    Node<EDivByZero>("EDivByZero", "EInterror"),
    Node<ERangeError>("ERangeError", "EInterror"),
    Node<EIntOverflow>("EIntOverflow", "EInterror"),
    Node<EMathError>("EMathError", "EExternal"),
    Node<EInvalidOp>("EInvalidOp", "EMathError"),
    Node<EOverflow>("EOverflow", "EMathError"),
    Node<EAccessViolation>("EAccessViolation", "EExternal"),
    Node<EPrivilege>("EPrivilege", "EExternal"),
    Node<EControlC>("EControlC", "EExternal"),
    Node<EHeapMemoryError>("EHeapMemoryError", "Exception"),
    Node<EOutOfMemory>("EOutOfMemory", "EHeapMemoryError"),
    Node<EInvalidPointer>("EInvalidPointer", "EHeapMemoryError"),
    Node<EConvertError>("EConvertError", "Exception"),
    Node<EAbort>("EAbort", "Exception"),
};

// Climbs the parent names until it meets the ancestor: EDivByZero, EInterror, EExternal,
// Exception. A class counts as its own descendant, just as a handler catches its own class.
bool DescendsFrom(std::string_view name, std::string_view ancestor) {
  while (name != ancestor) {
    const TreeRow* row =
        std::find_if(std::begin(kTree), std::end(kTree), [name](const TreeRow& node) { return node.name == name; });
    // The root's null parent ends the climb and must be tested before the assignment below,
    // because a string_view cannot be made from a null pointer.
    if (row == std::end(kTree) || !row->parent) return false;
    name = row->parent;
  }
  return true;
}

TEST(FailuresTest, EachClassTellsItsNameAndIsCaughtByItsAncestorsAlone) {
  for (const TreeRow& raised : kTree) {
    SCOPED_TRACE(raised.name);
    // One failure serves the whole row: the pointer keeps it alive and it can be rethrown as often
    // as needed.
    const std::exception_ptr failure = raised.raise();
    for (const TreeRow& catcher : kTree)
      EXPECT_EQ(catcher.catches(failure), DescendsFrom(raised.name, catcher.name)) << "caught as " << catcher.name;
    try {
      std::rethrow_exception(failure);
    } catch (const Exception& caught) {
      EXPECT_EQ(caught.ClassName(), raised.name);  // told through the root class
      EXPECT_EQ(caught.Message(), "message");
      EXPECT_EQ(caught.HelpContext(), 0);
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
  // Every failure is caught as the root class, so the class name it reports is what tells the
  // classes apart.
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

// Stands for the code that faulted: the failure is raised at the return address into its caller.
[[gnu::noinline]] void RaiseOnBehalfOfCaller(void*& raisePoint) {
  // Stored before the raise, because the call below leaves by exception and returns nothing.
  // Without noinline the function could be merged into the test, and the return address would then
  // belong to the test's own caller.
  raisePoint = __builtin_return_address(0);
  RunErrorToExcept(200, raisePoint);
}

TEST(RunErrorToExceptTest, TheFailureIsRaisedAtTheAddressGiven) {
  void* raisePoint = nullptr;
  try {
    RaiseOnBehalfOfCaller(raisePoint);
    FAIL() << "nothing raised";
  } catch (const Exception& failure) {
    ASSERT_GE(failure.Frames().size(), 2u);  // the frames outside it are kept
    // The address lies in this test's body, just after the call above, so the frames of the helper
    // and of the raising code must be gone from the front.
    EXPECT_EQ(failure.Frames().front(), raisePoint);
  }
  // An address that is not on the recorded stack is the only frame.
  int notCode = 0;
  // The address of a local variable is data, so it cannot match a return address on the stack.
  try {
    RunErrorToExcept(216, &notCode);
  } catch (const Exception& failure) {
    ASSERT_EQ(failure.Frames().size(), 1u);
    EXPECT_EQ(failure.Frames().front(), &notCode);
  }
}

}  // namespace
