// Fuzzes the texts of the error dialog with the input as a failure's message (and as an
// executable's path), against references written apart from them:
//   - IsLenientUtf8: the test read literally, lead byte by lead byte;
//   - Windows1252ToUtf8: the C library's own Windows-1252 converter (iconv), byte by byte, with the
//     five bytes that code page leaves undefined, which iconv refuses, kept as their C1 code points;
//   - DialogMessage and ExceptionDialogText: the references above, the full stop unless the text is
//     empty or its last byte is one, then CR CR and the two sentences;
//   - TitleFromExecutablePath: the part after the last "/", cut at its last ".", re-encoded like a
//     message.
// Any mismatch aborts, which libFuzzer reports as a crash with the input that caused it.

#include <iconv.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "DialogSentences.h"
#include "ExceptionText.h"
#include "FuzzCheck.h"

namespace {

// How many continuation bytes a byte needs after it.
int ContinuationsAfter(std::uint8_t byte) {
  if (byte >= 0xC0 && byte <= 0xDF) return 1;
  if (byte >= 0xE0 && byte <= 0xEF) return 2;
  if (byte >= 0xF0 && byte <= 0xF7) return 3;
  return 0;  // ASCII, a stray continuation byte, or 0xF8-0xFF: one character on its own
}

bool ModelIsLenientUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const int needed = ContinuationsAfter(static_cast<std::uint8_t>(text[i]));
    if (i + needed >= text.size()) return false;  // its continuations would run past the end
    for (int k = 1; k <= needed; ++k)
      if ((static_cast<std::uint8_t>(text[i + k]) >> 6) != 0b10) return false;
    i += 1 + needed;
  }
  return true;
}

// The UTF-8 of every Windows-1252 byte, from iconv.
std::array<std::string, 256> Windows1252Table() {
  std::array<std::string, 256> table;
  const iconv_t converter = iconv_open("UTF-8", "CP1252");
  Require(converter != reinterpret_cast<iconv_t>(-1));
  for (int byte = 0; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    char out[8];
    char* inPointer = &in;
    char* outPointer = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) {
      // Undefined in the code page: the C1 control of the same number, two bytes in UTF-8.
      Require(byte >= 0x80 && byte <= 0x9F);
      table[byte] = {static_cast<char>(0xC2), static_cast<char>(byte)};
    } else {
      table[byte] = std::string(out, outPointer);
    }
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(converter);
  return table;
}

std::string ModelWindows1252ToUtf8(std::string_view text) {
  static const std::array<std::string, 256> table = Windows1252Table();
  std::string out;
  for (const char c : text) out += table[static_cast<std::uint8_t>(c)];
  return out;
}

std::string ModelAsUtf8(std::string_view text) {
  return ModelIsLenientUtf8(text) ? std::string(text) : ModelWindows1252ToUtf8(text);
}

std::string ModelDialogMessage(std::string_view message) {
  std::string shown = ModelAsUtf8(message);
  if (!shown.empty() && shown[shown.size() - 1] != '.') shown += ".";
  return shown;
}

std::string ModelTitle(std::string_view path) {
  std::size_t nameStart = 0;
  for (std::size_t i = 0; i < path.size(); ++i)
    if (path[i] == '/') nameStart = i + 1;
  std::string_view name = path.substr(nameStart);
  for (std::size_t i = name.size(); i > 0; --i) {
    if (name[i - 1] == '.') {
      name = name.substr(0, i - 1);
      break;
    }
  }
  return ModelAsUtf8(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Require(IsLenientUtf8(text) == ModelIsLenientUtf8(text));
  Require(Windows1252ToUtf8(text) == ModelWindows1252ToUtf8(text));
  const std::string message = ModelDialogMessage(text);
  Require(DialogMessage(text) == message);
  Require(ExceptionDialogText(text) == message + kDialogTail);
  Require(TitleFromExecutablePath(text) == ModelTitle(text));
  return 0;
}
