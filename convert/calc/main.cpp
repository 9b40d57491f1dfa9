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

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "CalcCommands.h"
#include "Failures.h"
#include "FloatEnvironment.h"
#include "LocaleSettings.h"
#include "QuotientExplanation.h"
#include "StandardStreams.h"

namespace {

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

// The message may quote the whole line: it is written from the failure, not copied again.
void PutFailure(const Exception& failure) {
  Put("error\t");
  Put(failure.ClassName());
  Put("\t");
  Put(failure.Message());
}

void PutAnswer(std::string_view line) {
  try {
    Put(AnswerCommand(line));
  } catch (const Exception& failure) {
    PutFailure(failure);
  } catch (const std::bad_alloc&) {
    PutFailure(OutOfMemoryFailure());
  }
  Put("\n");
}

int RunCommands() {
  const bool flushEachLine = InputIsAPipe();
  LineReader lines(stdin);
  while (const std::optional<std::string_view> line = lines.Next()) {
    PutAnswer(*line);
    if (flushEachLine) Flush();
  }
  if (lines.Failed()) throw StreamFailure{"cannot read the commands", errno};
  Flush();
  return 0;
}

// The numeric page's three lines, and with explain the explanation of each after them.
int RunPage(std::string_view dividend, std::string_view divisor, bool explain) {
  PageDivision division;
  try {
    division = DividePage(dividend, divisor);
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
  PrepareStandardStreams();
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
