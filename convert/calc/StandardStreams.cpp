#include "StandardStreams.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

void PrepareStandardStreams() {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
}

bool InputIsAPipe() {
  struct stat status;
  if (fstat(0, &status) != 0) return false;
#ifdef S_ISSOCK
  if (S_ISSOCK(status.st_mode)) return true;
#endif
  return S_ISFIFO(status.st_mode);
}

namespace {

#ifdef _WIN32
// getline(3), which the Windows C library lacks: reads up to and including the next LF into the
// buffer, growing it by doubling; -1 at the end of the input or on a failure.
ssize_t ReadLine(char** data, std::size_t* capacity, std::FILE* input) {
  std::size_t length = 0;
  for (;;) {
    const int byte = std::getc(input);
    if (byte == EOF) break;
    if (length + 1 >= *capacity) {
      const std::size_t grown = *capacity ? 2 * *capacity : 128;
      char* const moved = static_cast<char*>(std::realloc(*data, grown));
      if (!moved) {
        errno = ENOMEM;
        return -1;
      }
      *data = moved;
      *capacity = grown;
    }
    (*data)[length++] = static_cast<char>(byte);
    if (byte == '\n') break;
  }
  if (length == 0) return -1;
  (*data)[length] = '\0';
  return static_cast<ssize_t>(length);
}
#else
ssize_t ReadLine(char** data, std::size_t* capacity, std::FILE* input) { return getline(data, capacity, input); }
#endif

}  // namespace

LineReader::LineReader(std::FILE* input) : input_(input) {}

LineReader::~LineReader() { std::free(data_); }

std::optional<std::string_view> LineReader::Next() {
  errno = 0;
  const ssize_t length = ReadLine(&data_, &capacity_, input_);
  if (length < 0) return std::nullopt;
  std::string_view line(data_, static_cast<std::size_t>(length));
  if (line.ends_with('\n')) line.remove_suffix(1);
  return line;
}

// Neither flag is set when the buffer could not grow.
bool LineReader::Failed() const { return std::ferror(input_) || !std::feof(input_); }
