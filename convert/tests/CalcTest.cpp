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
      "LC_ALL=" + locale + " " VARTYPES_CALC_COMMAND " " + arguments + " < " + inputPath + (errorToOut ? " 2>&1" : "");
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

TEST(CalcTest, ExplainPrintsTheExplanationAfterThePage) {
  const CalcRun run = RunCalc("C", "", "--explain 1 3");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out,
            "IntC= 0\nsngD= 0.3333333433\ndblE= 0.33333333333333\n"
            "Exact quotient: 1 / 3 = 1/3 = 0.(3)\n"
            "Extended quotient: 0x3FFDAAAAAAAAAAAAAAAB\n"
            "Rounded to an integer, ties to even: 0\n"
            "Kept in 32 bits: 0\n"
            "Single (binary32): 0x3EAAAAAB\n"
            "Sign 0, biased exponent 125 (0x7D), fraction 0x2AAAAB\n"
            "Exact value: 0.3333333432674407958984375\n"
            "Minus the exact quotient: +1/100663296 = +0.0000000099341074625651041(6)\n"
            "Double (binary64): 0x3FD5555555555555\n"
            "Sign 0, biased exponent 1021 (0x3FD), fraction 0x5555555555555\n"
            "Exact value: 0.333333333333333314829616256247390992939472198486328125\n"
            "Minus the exact quotient: -1/54043195528445952 = -0.000000000000000018503717077085942340...\n"
            "No double rounding: the exact quotient rounded once gives the same double\n");
  const CalcRun failed = RunCalc("C", "", "--explain 7 0", true);
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(failed.out, "Division by zero\n");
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
      "error\tusage\tunknown command; one of div, explain, int, single, double, field\n"
      "error\tusage\tunknown command; one of div, explain, int, single, double, field\n"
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

TEST(CalcTest, ExplainAnswersOnOneLine) {
  const std::string input =
      "explain\t1450272376\t1266607218\n"
      "explain\t0\t-5\n"
      "explain\t1\t0\n"
      "explain\tx\t1\n"
      "explain\t1\n";
  const std::string expected =
      "ok\t725136188/633303609\t3FFF928F8B420C189C00\t3F928F8B\t1.14500558376312255859375\t3FF251F168418314\t"
      "1.14500561451877036489577221800573170185089111328125\tyes\n"
      "ok\t0/1\t80000000000000000000\t80000000\t-0\t8000000000000000\t-0\tno\n"
      "error\tEDivByZero\tDivision by zero\n"
      "error\tEConvertError\t\"x\" is an invalid integer\n"
      "error\tusage\texplain takes two texts\n";
  EXPECT_EQ(RunCalc("C", input).out, expected);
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
  for (std::size_t at; (at = command.find("CALC")) != std::string::npos;) command.replace(at, 4, VARTYPES_CALC_COMMAND);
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
  // The page's texts take the locale's comma; exact values are written with a point always.
  const std::string explained = RunCalc(russian, "", "--explain 10 4").out;
  EXPECT_EQ(explained.substr(0, explained.find("Exact quotient")), "IntC= 2\nsngD= 2,5\ndblE= 2,5\n");
  EXPECT_NE(explained.find("Exact quotient: 10 / 4 = 5/2 = 2.5\n"), std::string::npos);
  EXPECT_NE(explained.find("Exact value: 2.5\n"), std::string::npos);
}

}  // namespace
