// Fuzzes the string page's join through the real window. The input is split at each 0xFF byte
// (a byte UTF-8 never uses) into texts, each read as UTF-8 as an edit box would take it: the
// first goes into Edit3, the second into Edit4, then alternately Edit3 and Edit4 again, and
// Button2 is clicked after every text from the second on, through the message delivery as a
// mouse click is. After each click, with the edit boxes' contents encoded to UTF-8 by a plain
// encoder written here:
//   - ChrS and StrS hold those bytes, and Label12's caption is ChrS followed by StrS, byte for byte;
//   - what was set reached the edit boxes unchanged up to its first line break, where a
//     single-line box cuts it.
// Any mismatch aborts, which libFuzzer reports as a crash with the input that caused it.

#include <QPushButton>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzProgram.h"

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 code units to UTF-8; a surrogate without its partner is U+FFFD.
std::string Utf8Of(const QString& text) {
  std::string out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < text.size() && text[i + 1].unicode() >= 0xDC00 && text[i + 1].unicode() <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1].unicode() - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, high || low ? 0xFFFD : unit);
    }
  }
  return out;
}

QString EditContents(const TEdit* edit) { return static_cast<const QLineEdit*>(edit->Widget())->text(); }

QString FirstLine(const QString& text) {
  qsizetype end = 0;
  while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
  return text.left(end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartProgramOnce();
  static TForm1* form = [] {
    auto* window = new TForm1(Application);
    window->LoadFromDescription();
    return window;
  }();

  std::vector<std::string_view> texts;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= input.size(); ++i) {
    if (i == input.size() || input[i] == '\xFF') {
      texts.push_back(input.substr(start, i - start));
      start = i + 1;
    }
  }

  for (std::size_t i = 0; i < texts.size(); ++i) {
    TEdit* edit = i % 2 == 0 ? form->Edit3 : form->Edit4;
    const QString set = QString::fromUtf8(texts[i].data(), static_cast<qsizetype>(texts[i].size()));
    edit->SetText(texts[i]);
    Require(EditContents(edit) == FirstLine(set));
    if (i == 0) continue;
    static_cast<QPushButton*>(form->Button2->Widget())->click();
    const std::string first = Utf8Of(EditContents(form->Edit3));
    const std::string second = Utf8Of(EditContents(form->Edit4));
    Require(ChrS == first);
    Require(StrS == second);
    Require(form->Label12->Caption() == first + second);
  }
  return 0;
}
