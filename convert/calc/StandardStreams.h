#pragma once
// vartypes-calc's standard streams, the same bytes on every system: no translation of line ends,
// and lines read whole whatever bytes they hold.
//
//   PrepareStandardStreams();           on Windows: binary mode, so a CR or a 0x1A byte reaches
//                                       the commands and an LF goes out as one byte
//   LineReader lines(stdin);
//   while (auto line = lines.Next())    "div\t1\t3\n" -> "div\t1\t3"; a last line without LF too
//   lines.Failed()                      true when the read ended for another reason than the end

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string_view>

// Switches standard input, output and error to binary mode where the C library would translate
// them (Windows text mode drops CR, ends input at 0x1A and writes CRLF); elsewhere nothing to do.
void PrepareStandardStreams();

// Whether standard input is a pipe or a socket, where a reader waits for each answer.
bool InputIsAPipe();

// Reads one line after the other into one buffer that grows in place, so a long line costs about
// its own size once. The views stay valid until the next call.
class LineReader {
 public:
  explicit LineReader(std::FILE* input);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line without its LF, or nothing at the end of the input or on a failed read.
  std::optional<std::string_view> Next();
  // After Next() gave nothing: whether the input failed (or the buffer could not grow) rather
  // than ended; errno then tells why.
  bool Failed() const;

 private:
  std::FILE* input_;
  char* data_ = nullptr;
  std::size_t capacity_ = 0;
};
