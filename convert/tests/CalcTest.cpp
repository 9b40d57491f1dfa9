// vartypes-calc, run as a separate process the way a script would run it.

#include <gtest/gtest.h>
#include <locale.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct CalcRun {
  std::string out;
  int exitCode;
};

// Runs vartypes-calc under the given locale, with input on standard input and the arguments given;
// standard error goes to the output too when errorToOut is set.
CalcRun RunCalc(const std::string& locale, const std::string& input, const std::string& arguments = "",
                bool errorToOut = false) {
  char inputPath[] = "/tmp/vartypes-calc-inputXXXXXX";
  const int fd = mkstemp(inputPath);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(fd);
  const std::string command =
      "LC_ALL=" + locale + " '" VARTYPES_CALC "' " + arguments + " < " + inputPath + (errorToOut ? " 2>&1" : "");
  CalcRun run{"", -1};
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, count);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  unlink(inputPath);
  return run;
}

TEST(CalcTest, TwoArgumentsShowTheNumericPage) {
  const CalcRun run = RunCalc("C", "", "1 3");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "IntC= 0\nsngD= 0.3333333433\ndblE= 0.33333333333333\n");
}

TEST(CalcTest, TwoArgumentsReportFailuresOnStandardError) {
  const struct {
    const char* arguments;
    const char* message;
  } rows[] = {
      {"7 0", "Division by zero\n"},
      {"0 0", "Invalid floating point operation\n"},
      {"abc 1", "\"abc\" is an invalid integer\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.arguments);
    const CalcRun run = RunCalc("C", "", row.arguments, true);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, row.message);
  }
}

TEST(CalcTest, CommandsAnswerOneLineEach) {
  const std::string input =
      "div\t1\t3\n"
      "div\t-2147483648\t-1\n"
      "div\t1\t0\n"
      "div\t0\t0\n"
      "div\t6\t3\n"   // clean again after the failures
      "int\t\t 42\n"  // a leading TAB is a blank the parser skips
      "single\t3EAAAAAB\n"
      "double\t3fd5555555555555\n"
      "field\tsingle\t21\t-1\t3EAAAAAB\n"
      "field\tdouble\t0\t15\t3FC0000000000000\n"
      "field\textended\t0\t17\t4000A000000000000000\n"
      "nonsense\n"
      "\n"
      "div\t1\n"
      "single\t3EAAAAA\n"
      "field\tquad\t0\t1\t00\n"
      "field\tdouble\tx\t15\t3FC0000000000000\n"
      "field\tdouble\t1\t2147483648\t3FC0000000000000\n"  // beyond the 32-bit range, not 0
      "div\t7\t2";                                        // the last line needs no LF
  const std::string expected =
      "ok\t0\t0.3333333433\t0.33333333333333\n"
      "ok\t-2147483648\t2147483648\t2147483648\n"
      "error\tEDivByZero\tDivision by zero\n"
      "error\tEInvalidOp\tInvalid floating point operation\n"
      "ok\t2\t2\t2\n"
      "ok\t42\n"
      "ok\t0.3333333433\n"
      "ok\t0.33333333333333\n"
      "ok\t      3.333333433E-01\n"
      "ok\t0.125000000000000\n"
      "ok\t2.50000000000000000\n"
      "error\tusage\tunknown command; one of div, int, single, double, field\n"
      "error\tusage\tunknown command; one of div, int, single, double, field\n"
      "error\tusage\tdiv takes two texts\n"
      "error\tusage\tsingle needs 8 hex digits\n"
      "error\tusage\tthe kind is single, double or extended\n"
      "error\tusage\tthe width is a decimal integer\n"
      "error\tusage\tthe decimals are a decimal integer\n"
      "ok\t4\t3.5\t3.5\n";
  const CalcRun run = RunCalc("C", input);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, expected);
}

TEST(CalcTest, TextsPassByteForByte) {
  // A byte above 0x7F, a CR and a NUL belong to the text: the failure's message quotes them, and a
  // NUL reaches the parser, which ends the number there.
  const std::string text("1\x80\r\0", 4);
  const std::string endedByNul("12\0abc", 6);
  const CalcRun run = RunCalc("C", "int\t" + text + "\nint\t" + endedByNul + "\n");
  EXPECT_EQ(run.out, "error\tEConvertError\t\"" + text + "\" is an invalid integer\nok\t12\n");
}

// Runs a shell command line in which CALC stands for vartypes-calc and gives what it printed.
std::string RunShell(std::string command) {
  for (std::size_t at; (at = command.find("CALC")) != std::string::npos;) command.replace(at, 4, "'" VARTYPES_CALC "'");
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, count);
    pclose(pipe);
  }
  return out;
}

TEST(CalcTest, FailedReadsAndWritesEndWithOneLineAndStatus3) {
  // Each command prints standard error and then the exit status; standard output goes where the
  // case says.
  const struct {
    const char* command;
    const char* expected;
  } rows[] = {
      {"printf 'div\\t1\\t3\\n' | CALC 2>&1 >/dev/full; echo \"exit $?\"",
       "vartypes-calc: cannot write the answers: No space left on device\nexit 3\n"},
      {"CALC 1 3 2>&1 >/dev/full; echo \"exit $?\"",
       "vartypes-calc: cannot write the answers: No space left on device\nexit 3\n"},
      {"CALC 1 3 2>&1 >&-; echo \"exit $?\"", "vartypes-calc: cannot write the answers: Bad file descriptor\nexit 3\n"},
      {"CALC 2>&1 </ >/dev/null; echo \"exit $?\"",
       "vartypes-calc: cannot read the commands: Is a directory\nexit 3\n"},
      // SIGPIPE ignored and the reader gone, with endless input: the first failed write ends it
      // (timeout's 124 if it reads on).
      {"trap '' PIPE; { yes 'div\t1\t3' 2>/dev/null | { timeout 20 CALC; echo \"exit $?\" >&2; } | true; } 2>&1",
       "vartypes-calc: cannot write the answers: Broken pipe\nexit 3\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    EXPECT_EQ(RunShell(row.command), row.expected);
  }
}

TEST(CalcTest, CommaLocale) {
  const char* russian = "ru_RU.UTF-8";
  if (locale_t probe = newlocale(LC_ALL_MASK, russian, locale_t{})) {
    freelocale(probe);
  } else {
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true") FAIL() << russian << " is not generated on this machine";
    GTEST_SKIP() << russian << " is not generated on this machine";
  }
  EXPECT_EQ(RunCalc(russian, "", "10 4").out, "IntC= 2\nsngD= 2,5\ndblE= 2,5\n");
  EXPECT_EQ(RunCalc(russian, "div\t1\t100000\nint\t-5\n").out, "ok\t0\t0,999999975E-5\t0,00001\nok\t-5\n");
}

}  // namespace
