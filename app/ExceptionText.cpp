/*
 * Builds the error dialog's texts as UTF-8 from bytes whose encoding is not declared. Messages and
 * the title both pass through one step, which keeps bytes that pass the lenient UTF-8 test and
 * converts the rest from Windows-1252. Punctuation and the closing sentences are added after that
 * step, so they never influence the choice of encoding.
 */
#include "ExceptionText.h"

#include <array>
#include <cstdint>

namespace {

// Windows-1252 0x80-0x9F; the undefined bytes keep their C1 code point.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// One char16_t needs at most three bytes, and the table holds no surrogates: 0x20AC becomes E2 82
// AC.
void AppendUtf8(std::string& out, char16_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::string AsUtf8(std::string_view text) { return IsLenientUtf8(text) ? std::string(text) : Windows1252ToUtf8(text); }

}  // namespace

bool IsLenientUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    int continuations = 0;
    if (lead >= 0xC0 && lead <= 0xDF)
      continuations = 1;
    else if (lead >= 0xE0 && lead <= 0xEF)
      continuations = 2;
    else if (lead >= 0xF0 && lead <= 0xF7)
      continuations = 3;
    for (; continuations > 0; --continuations) {
      // Advancing i here consumes the continuation bytes, so the outer loop resumes at the next
      // character; a sequence cut off by the end of the text fails.
      if (++i >= text.size() || (static_cast<std::uint8_t>(text[i]) & 0xC0) != 0x80) return false;
    }
  }
  return true;
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  // Only an estimate: some table entries take three bytes, and the string then grows as needed.
  out.reserve(text.size() * 2);
  for (const char byte : text) {
    const auto code = static_cast<std::uint8_t>(byte);
    AppendUtf8(out, code >= 0x80 && code <= 0x9F ? kHighControls[code - 0x80] : char16_t{code});
  }
  return out;
}

std::string DialogMessage(std::string_view message) {
  std::string shown = AsUtf8(message);
  if (!shown.empty() && shown.back() != '.') shown += '.';
  return shown;
}

std::string ExceptionDialogText(std::string_view message) {
  return DialogMessage(message) + "\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.";
}

std::string TitleFromExecutablePath(std::string_view path) {
  const std::string_view name = path.substr(path.find_last_of('/') + 1);  // npos + 1 == 0: whole path
  // The dot is sought in the name alone, so dots in folders do not count; without one, npos keeps
  // the whole name.
  return AsUtf8(name.substr(0, name.find_last_of('.')));
}
