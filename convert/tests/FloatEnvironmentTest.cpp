#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "Extended.h"
#include "Failures.h"
#include "FloatEnvironment.h"
#include "FloatUnit.h"
#include "LocaleSettings.h"

namespace {

// Each test starts from, and leaves behind, the start-up environment.
class FloatEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override { SysInitFPU(); }
  void TearDown() override {
    Default8087CW = 0x1332;
    SysInitFPU();
  }
};

TEST_F(FloatEnvironmentTest, StartsWithTheDefaultWord) {
  EXPECT_EQ(Default8087CW, 0x1332);
  EXPECT_EQ(Get8087CW(), 0x1332);
#if VARTYPES_SOFT_EXTENDED
  EXPECT_EQ(UnitControlWord(), 0x1332);
#else
  // The hardware keeps every exception masked (and reads reserved bit 6 as set).
  EXPECT_EQ(UnitControlWord() & 0x1F3F, 0x133F);
#endif
}

TEST_F(FloatEnvironmentTest, ReadingTheWordBeforeTheUnitIsSetUpGivesTheDefault) {
  // A thread that reads the locale before it sets up its unit reads the word around the locale
  // calls and sets it back: that must not make the word the thread started with the default.
  std::uint16_t readBefore = 0, defaultAfter = 0, inForceAfter = 0;
  std::thread([&] {
#if !VARTYPES_SOFT_EXTENDED
    const std::uint16_t processStart = 0x037F;  // what a software unit's thread starts with too
    asm volatile("fldcw %0" : : "m"(processStart));
#endif
    readBefore = Get8087CW();
    InitInternational();
    defaultAfter = Default8087CW;
    inForceAfter = Get8087CW();
  }).join();
  EXPECT_EQ(readBefore, 0x1332);
  EXPECT_EQ(defaultAfter, 0x1332);
  EXPECT_EQ(inForceAfter, 0x1332);
}

TEST_F(FloatEnvironmentTest, MaskedHardwareDoesNotTrap) {
  // With real unmasked traps this would be a SIGFPE; here it only sets a flag.
  const Extended infinity = Opaque(1) / Opaque(0);
  EXPECT_EQ(BitsOfExtended(infinity).signAndExponent, 0x7FFF);
  EXPECT_EQ(UnitStatusFlags(), fcZeroDivide);
}

TEST_F(FloatEnvironmentTest, SetReplacesTheDefaultAndReachesTheHardware) {
  // Rounding toward zero: 2/3 in extended comes out below its round-to-nearest value.
  const Extended nearest = Opaque(2) / Opaque(3);
  Set8087CW(0x1F32);
  EXPECT_EQ(Default8087CW, 0x1F32);
  EXPECT_EQ(Get8087CW(), 0x1F32);
  const Extended towardZero = Opaque(2) / Opaque(3);
  EXPECT_LT(towardZero, nearest);
  // A reset goes back to the new default, not to 0x1332.
  SysResetFPU();
  EXPECT_EQ(Get8087CW(), 0x1F32);
}

TEST_F(FloatEnvironmentTest, SetClearsPendingFlags) {
  LeaveFlagsRaised();
  Set8087CW(0x1332);
  EXPECT_EQ(UnitStatusFlags(), 0);
}

struct ConditionRow {
  std::uint16_t status;
  const char* className;  // nullptr: no failure
  const char* message;
};

TEST_F(FloatEnvironmentTest, ConditionsBecomeFailures) {
  const ConditionRow rows[] = {
      {fcZeroDivide, "EDivByZero", "Division by zero"},
      {fcInvalid, "EInvalidOp", "Invalid floating point operation"},
      {fcInvalid | fcStackFault, "EInvalidOp", "Invalid floating point operation"},
      {fcOverflow | fcPrecision, "EOverflow", "Floating point overflow"},
      {fcInvalid | fcZeroDivide, "EInvalidOp", "Invalid floating point operation"},
      // Masked conditions pass.
      {fcPrecision, nullptr, nullptr},
      {fcUnderflow | fcPrecision, nullptr, nullptr},
      {fcDenormal, nullptr, nullptr},
      {0, nullptr, nullptr},
  };
  for (const ConditionRow& row : rows) {
    SCOPED_TRACE(row.status);
    std::string className, message;
    try {
      RaiseFloatConditions(row.status);
    } catch (const Exception& failure) {
      className = failure.ClassName();
      message = failure.Message();
    }
    EXPECT_EQ(className, row.className ? row.className : "");
    EXPECT_EQ(message, row.message ? row.message : "");
  }
}

TEST_F(FloatEnvironmentTest, UnmaskedByTheCallerBecomesAFailure) {
  // A caller that unmasks underflow gets the underflow failure.
  Set8087CW(0x1322);
  try {
    RaiseFloatConditions(fcUnderflow | fcPrecision);
    FAIL() << "no failure raised";
  } catch (const EOverflow& failure) {
    EXPECT_EQ(failure.Message(), "Floating point underflow");
  }
}

// Leaves what a faulting operation leaves behind: raised flags and, on the x87 unit, a value on its
// register stack.
void LeaveDebris() {
  LeaveFlagsRaised();
#if !VARTYPES_SOFT_EXTENDED
  asm volatile("fldpi" ::: "memory");
#endif
}

// Whether the unit was reset since LeaveDebris(): the x87 register stack is empty again, the
// software unit's flags are clear (it has no register stack).
bool UnitWasReset() {
#if VARTYPES_SOFT_EXTENDED
  return UnitStatusFlags() == 0;
#else
  struct {
    std::uint16_t control, pad0, status, pad1, tag, pad2;
    std::uint32_t rest[4];
  } environment;
  asm volatile("fnstenv %0" : "=m"(environment));
  asm volatile("fldcw %0" : : "m"(environment.control));  // fnstenv masks everything; put it back
  return environment.tag == 0xFFFF;
#endif
}

TEST_F(FloatEnvironmentTest, EachFaultShowsItsFailureAndResetsTheUnitWhenItInvolvesIt) {
  struct Row {
    std::uint32_t faultCode;
    const char* className;
    const char* message;
    bool reset;
  };
  const Row rows[] = {
      {kAccessViolation, "EAccessViolation", "Access violation", true},
      {kIllegalInstruction, "EAccessViolation", "Access violation", true},
      {kArrayBoundsExceeded, "ERangeError", "Range check error", false},
      {kFloatDenormalOperand, "EOverflow", "Floating point underflow", true},
      {kFloatDivideByZero, "EDivByZero", "Division by zero", true},
      {kFloatInexactResult, "EInvalidOp", "Invalid floating point operation", true},
      {kFloatInvalidOperation, "EInvalidOp", "Invalid floating point operation", true},
      {kFloatOverflow, "EOverflow", "Floating point overflow", true},
      {kFloatStackCheck, "EInvalidOp", "Invalid floating point operation", true},
      {kFloatUnderflow, "EOverflow", "Floating point underflow", true},
      {kIntegerDivideByZero, "EDivByZero", "Division by zero", true},
      {kIntegerOverflow, "EIntOverflow", "Arithmetic overflow", false},
      {kPrivilegedInstruction, "EPrivilege", "Privileged instruction", false},
      {kStackOverflow, "Exception", "Unknown Run-Time error : 202", false},
      {kControlCExit, "EControlC", "Control-C hit", true},
      // Codes of no row: an error-severity one is taken as Control-C, any other is unknown.
      {0xC0000001, "EControlC", "Control-C hit", true},
      {0xE06D7363, "EControlC", "Control-C hit", true},
      {0x80000003, "Exception", "Unknown Run-Time error : 255", true},
      {0x40010005, "Exception", "Unknown Run-Time error : 255", true},
  };
  int here = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << row.faultCode);
    SysInitFPU();
    LeaveDebris();
    try {
      RaiseMappedFault(MapFaultCode(row.faultCode), &here);
      ADD_FAILURE() << "nothing raised";
    } catch (const Exception& failure) {
      EXPECT_EQ(failure.ClassName(), row.className);
      EXPECT_EQ(failure.Message(), row.message);
      EXPECT_EQ(failure.Frames().front(), &here);
    }
    EXPECT_EQ(UnitWasReset(), row.reset);
  }
}

TEST_F(FloatEnvironmentTest, FailureLeavesTheUnitReset) {
  LeaveDebris();
  EXPECT_THROW(RaiseFloatConditions(fcZeroDivide), EDivByZero);
  EXPECT_EQ(Get8087CW(), 0x1332);
  EXPECT_EQ(UnitStatusFlags(), 0);
  EXPECT_TRUE(UnitWasReset());
}

}  // namespace
