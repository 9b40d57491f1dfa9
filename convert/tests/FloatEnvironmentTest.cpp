#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <string>
#include <thread>

#include "Extended.h"
#include "Failures.h"
#include "FloatEnvironment.h"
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

std::uint16_t HardwareControlWord() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

TEST_F(FloatEnvironmentTest, StartsWithTheDefaultWord) {
  EXPECT_EQ(Default8087CW, 0x1332);
  EXPECT_EQ(Get8087CW(), 0x1332);
  // The hardware keeps every exception masked (and reads reserved bit 6 as set).
  EXPECT_EQ(HardwareControlWord() & 0x1F3F, 0x133F);
}

TEST_F(FloatEnvironmentTest, ReadingTheWordBeforeTheUnitIsSetUpGivesTheDefault) {
  // A thread that reads the locale before it sets up its unit reads the word around the locale
  // calls and sets it back: that must not make the word the thread started with the default.
  std::uint16_t readBefore = 0, defaultAfter = 0, inForceAfter = 0;
  std::thread([&] {
    const std::uint16_t processStart = 0x037F;
    asm volatile("fldcw %0" : : "m"(processStart));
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
  volatile Extended zero = 0;
  volatile Extended one = 1;
  const Extended infinity = one / zero;
  EXPECT_GT(infinity, 1e4000L);
  EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
}

TEST_F(FloatEnvironmentTest, SetReplacesTheDefaultAndReachesTheHardware) {
  // Rounding toward zero: 2/3 in extended comes out below its round-to-nearest value.
  volatile Extended two = 2, three = 3;
  const Extended nearest = two / three;
  Set8087CW(0x1F32);
  EXPECT_EQ(Default8087CW, 0x1F32);
  EXPECT_EQ(Get8087CW(), 0x1F32);
  const Extended towardZero = two / three;
  EXPECT_LT(towardZero, nearest);
  // A reset goes back to the new default, not to 0x1332.
  SysResetFPU();
  EXPECT_EQ(Get8087CW(), 0x1F32);
}

TEST_F(FloatEnvironmentTest, SetClearsPendingFlags) {
  std::feraiseexcept(FE_INEXACT | FE_DIVBYZERO);
  Set8087CW(0x1332);
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status));
  EXPECT_EQ(status & 0x3F, 0);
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

// Whether the register stack holds anything: debris a fault leaves unless the unit is reset.
bool RegisterStackEmpty() {
  struct {
    std::uint16_t control, pad0, status, pad1, tag, pad2;
    std::uint32_t rest[4];
  } environment;
  asm volatile("fnstenv %0" : "=m"(environment));
  asm volatile("fldcw %0" : : "m"(environment.control));  // fnstenv masks everything; put it back
  return environment.tag == 0xFFFF;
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
    asm volatile("fldpi" ::: "memory");  // what the faulting code left on the register stack
    try {
      RaiseMappedFault(MapFaultCode(row.faultCode), &here);
      ADD_FAILURE() << "nothing raised";
    } catch (const Exception& failure) {
      EXPECT_EQ(failure.ClassName(), row.className);
      EXPECT_EQ(failure.Message(), row.message);
      EXPECT_EQ(failure.Frames().front(), &here);
    }
    EXPECT_EQ(RegisterStackEmpty(), row.reset);
  }
}

TEST_F(FloatEnvironmentTest, FailureLeavesTheUnitReset) {
  std::feraiseexcept(FE_DIVBYZERO);
  asm volatile("fldpi; fldpi" ::: "memory");  // debris on the register stack
  EXPECT_THROW(RaiseFloatConditions(fcZeroDivide), EDivByZero);
  EXPECT_EQ(Get8087CW(), 0x1332);
  EXPECT_FALSE(std::fetestexcept(FE_ALL_EXCEPT));
  EXPECT_TRUE(RegisterStackEmpty());
}

}  // namespace
