// vartypes-calc: the numeric core on the command line.
//
//   vartypes-calc 1 3      prints what the numeric page shows, one line each:
//                            IntC= 0
//                            sngD= 0.3333333433
//                            dblE= 0.33333333333333
//                          bad input: the failure's message on standard error, exit code 1.
//   vartypes-calc --explain 1 3  the same three lines, then why they are what they are:
//                            Exact quotient: 1 / 3 = 1/3 = 0.(3)
//                            Extended quotient: 0x3FFDAAAAAAAAAAAAAAAB ... (see QuotientExplanation.h)
//   vartypes-calc          reads commands from standard input, one a line, fields separated by one
//                          TAB, and answers each with exactly one line (flushed at once when the
//                          input is a pipe):
//     div TEXT1 TEXT2                  -> ok C D E               (IntToStr, FloatToStr, FloatToStr)
//     explain TEXT1 TEXT2              -> ok FRACTION EXTENDED SINGLE SINGLE-EXACT DOUBLE DOUBLE-EXACT yes|no
//                                         (bits in hex; yes where double rounding changed the double)
//     int TEXT                         -> ok VALUE               (TEXT is the whole rest of the line)
//     single HEX8 / double HEX16       -> ok TEXT                (FloatToStr of that bit pattern)
//     field KIND WIDTH DECIMALS HEX    -> ok TEXT                (FloatToFieldStr, blanks kept;
//                                         KIND single, double or extended; an extended's 20 hex
//                                         digits give sign and exponent first)
//   a failure                          -> error CLASS MESSAGE
//   anything else                      -> error usage WHAT-IS-WRONG, and on with the next line.
// Texts pass byte for byte: NUL, bytes from 0x80 and CR are part of a text; only LF ends a line.
//
// Exit status: 0 done; 1 bad input to the two-argument form; 2 wrong arguments; 3 the commands
// could not be read or an answer could not be written (a full disk, a reader that has gone, a
// directory as input): one line on standard error says which, and the first failed write ends
// the program.

#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DivisionSteps.h"
#include "Extended.h"
#include "Failures.h"
#include "FloatDigits.h"
#include "FloatEnvironment.h"
#include "FloatText.h"
#include "IntegerText.h"
#include "LocaleSettings.h"
#include "QuotientExplanation.h"

namespace {

// A line that could not be understood as a command.
struct UsageError {
  const char* what;
};

// A failed read of the commands or write of the answers, with its errno.
struct StreamFailure {
  const char* what;
  int error;
};

constexpr int kStreamFailureStatus = 3;

void Put(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
    throw StreamFailure{"cannot write the answers", errno};
}

void Flush() {
  if (std::fflush(stdout) != 0) throw StreamFailure{"cannot write the answers", errno};
}

// One division as the numeric page makes it: the values it stores and the texts it shows.
struct PageDivision {
  std::int32_t dividend = 0, divisor = 0, rounded = 0;
  float single = 0;
  double dbl = 0;
  QuotientTexts texts;

  QuotientExplanation Explain() const { return ExplainQuotient(dividend, divisor, rounded, single, dbl); }
};

PageDivision Divide(std::string_view dividendText, std::string_view divisorText) {
  PageDivision division;
  division.texts =
      RunDivisionSteps(dividendText, divisorText,
                       {division.dividend, division.divisor, division.rounded, division.single, division.dbl});
  return division;
}

std::vector<std::string_view> SplitAtTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// Exactly `digits` hex digits, either case.
template <class Unsigned>
Unsigned ParseHex(std::string_view text, std::size_t digits, const char* what) {
  Unsigned value = 0;
  const char* end = text.data() + text.size();
  if (text.size() != digits || std::from_chars(text.data(), end, value, 16).ptr != end) throw UsageError{what};
  return value;
}

// A plain decimal 32-bit integer, for the width and the decimals of field.
std::int32_t ParseDecimal(std::string_view text, const char* what) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  if (text.empty() || std::from_chars(text.data(), end, value).ptr != end) throw UsageError{what};
  return value;
}

Extended ParseFieldValue(std::string_view kind, std::string_view hex, TFloatValue& kindValue) {
  if (kind == "single") {
    kindValue = fvSingle;
    return std::bit_cast<float>(ParseHex<std::uint32_t>(hex, 8, "single needs 8 hex digits"));
  }
  if (kind == "double") {
    kindValue = fvDouble;
    return std::bit_cast<double>(ParseHex<std::uint64_t>(hex, 16, "double needs 16 hex digits"));
  }
  if (kind == "extended") {
    kindValue = fvExtended;
    const char* what = "extended needs 20 hex digits";
    if (hex.size() != 20) throw UsageError{what};
    return ExtendedFromBits(
        {ParseHex<std::uint16_t>(hex.substr(0, 4), 4, what), ParseHex<std::uint64_t>(hex.substr(4), 16, what)});
  }
  throw UsageError{"the kind is single, double or extended"};
}

// The answer to one command line, without its LF; a failure of the conversions goes on to the caller.
std::string Answer(std::string_view line) {
  const std::vector<std::string_view> fields = SplitAtTabs(line);
  const std::string_view command = fields[0];
  try {
    if (command == "div") {
      if (fields.size() != 3) throw UsageError{"div takes two texts"};
      const QuotientTexts texts = Divide(fields[1], fields[2]).texts;
      return "ok\t" + texts.rounded + "\t" + texts.single + "\t" + texts.dbl;
    }
    if (command == "explain") {
      if (fields.size() != 3) throw UsageError{"explain takes two texts"};
      const QuotientExplanation why = Divide(fields[1], fields[2]).Explain();
      return "ok\t" + why.fraction + "\t" + why.extendedBits + "\t" + why.single.bits + "\t" + why.single.exactValue +
             "\t" + why.dbl.bits + "\t" + why.dbl.exactValue + "\t" + (why.doubleRoundingChanged ? "yes" : "no");
    }
    if (command == "int") {
      if (fields.size() < 2) throw UsageError{"int takes a text"};
      return "ok\t" + IntToStr(StrToInt(line.substr(command.size() + 1)));
    }
    if (command == "single" || command == "double") {
      if (fields.size() != 2)
        throw UsageError{command == "single" ? "single takes 8 hex digits" : "double takes 16 hex digits"};
      TFloatValue kind;
      const Extended value = ParseFieldValue(command, fields[1], kind);  // exact: widened from its kind
      return "ok\t" +
             (kind == fvSingle ? FloatToStr(static_cast<float>(value)) : FloatToStr(static_cast<double>(value)));
    }
    if (command == "field") {
      if (fields.size() != 5) throw UsageError{"field takes a kind, a width, decimals and hex digits"};
      TFloatValue kind;
      const Extended value = ParseFieldValue(fields[1], fields[4], kind);
      const std::int32_t width = ParseDecimal(fields[2], "the width is a decimal integer");
      const std::int32_t decimals = ParseDecimal(fields[3], "the decimals are a decimal integer");
      return "ok\t" + FloatToFieldStr(width, decimals, value, kind);
    }
    throw UsageError{"unknown command; one of div, explain, int, single, double, field"};
  } catch (const UsageError& usage) {
    return std::string("error\tusage\t") + usage.what;
  }
}

// The message may quote the whole line: it is written from the failure, not copied again.
void PutFailure(const Exception& failure) {
  Put("error\t");
  Put(failure.ClassName());
  Put("\t");
  Put(failure.Message());
}

void PutAnswer(std::string_view line) {
  try {
    Put(Answer(line));
  } catch (const Exception& failure) {
    PutFailure(failure);
  } catch (const std::bad_alloc&) {
    PutFailure(OutOfMemoryFailure());
  }
  Put("\n");
}

bool InputIsAPipe() {
  struct stat status;
  return fstat(0, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

// Lines are read with getline(3), which grows its one buffer in place, so a long line costs
// about its own size once.
int RunCommands() {
  const bool flushEachLine = InputIsAPipe();
  char* buffer = nullptr;
  std::size_t capacity = 0;
  ssize_t length;
  errno = 0;
  while ((length = getline(&buffer, &capacity, stdin)) >= 0) {
    std::string_view line(buffer, static_cast<std::size_t>(length));
    if (line.ends_with('\n')) line.remove_suffix(1);
    PutAnswer(line);
    if (flushEachLine) Flush();
    errno = 0;
  }
  const int readError = errno;
  std::free(buffer);
  // Neither flag is set when the buffer could not grow.
  if (ferror(stdin) || !feof(stdin)) throw StreamFailure{"cannot read the commands", readError};
  Flush();
  return 0;
}

// The numeric page's three lines, and with explain the explanation of each after them.
int RunPage(std::string_view dividend, std::string_view divisor, bool explain) {
  PageDivision division;
  try {
    division = Divide(dividend, divisor);
  } catch (const Exception& failure) {
    std::fwrite(failure.Message().data(), 1, failure.Message().size(), stderr);
    std::fputc('\n', stderr);
    return 1;
  }
  const QuotientTexts& texts = division.texts;
  Put("IntC= " + texts.rounded + "\nsngD= " + texts.single + "\ndblE= " + texts.dbl + "\n");
  if (explain) {
    const QuotientExplanation why = division.Explain();
    Put(JoinLines({ExactQuotientLines(why), RoundedLines(why), SingleLines(why), DoubleLines(why)}) + "\n");
  }
  Flush();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  SysInitFPU();
  InitInternational();
  OutOfMemoryFailure();  // made while memory is still there
  try {
    if (argc == 3) return RunPage(argv[1], argv[2], false);
    if (argc == 4 && std::string_view(argv[1]) == "--explain") return RunPage(argv[2], argv[3], true);
    if (argc == 1) return RunCommands();
  } catch (const StreamFailure& failure) {
    std::fprintf(stderr, "vartypes-calc: %s: %s\n", failure.what, std::strerror(failure.error));
    return kStreamFailureStatus;
  }
  std::fputs(
      "usage: vartypes-calc DIVIDEND DIVISOR\n       vartypes-calc --explain DIVIDEND DIVISOR\n       vartypes-calc < "
      "commands\n",
      stderr);
  return 2;
}
