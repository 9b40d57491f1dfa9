#pragma once
// Decimal digits of a floating-point value, in fixed or exponent notation, right-aligned in a
// field. The value arrives widened to Extended together with the kind it was widened from; the kind
// fixes how many significant digits are written (the digit budget) and the tolerance of the
// comparisons that count integer digits and find the first digit of a fraction:
//
//   kind         budget  full width  minimum width  exponent length  tolerance
//   fvSingle       10        16            8               4          ~1.1920928955E-7
//   fvDouble       15        22            9               5          ~2.2204460493E-16
//   fvExtended     17        25           10               6          ~1.0842021725E-19
//
// The digits come from repeated division and multiplication by ten in extended arithmetic, so a
// single shows up to ten digits, more than it holds, and a value within the tolerance below a power
// of ten gets a leading zero digit:
//   FloatToFieldStr(0, 10, 1.0f / 3, fvSingle)    -> "0.3333333433"
//   FloatToFieldStr(21, -1, 1.0f / 3, fvSingle)   -> "      3.333333433E-01"
//   FloatToFieldStr(0, 15, 1.0 / 3, fvDouble)     -> "0.333333333333333"
//   FloatToFieldStr(22, -1, 1.0 / 3, fvDouble)    -> " 3.33333333333333E-001"
//   FloatToFieldStr(0, 10, 9999999.0f, fvSingle)  -> "09999999.0000000000"
//   FloatToFieldStr(0, 0, 2.5f, fvSingle)         -> "3"     (a half rounds away from zero)
//   FloatToFieldStr(0, 2, 0.125f, fvSingle)       -> "0.12"  (0.125 + 0.005 rounds below 0.13)
//   FloatToFieldStr(0, 2, 0.125, fvDouble)        -> "0.13"
//   FloatToFieldStr(0, 15, 1e36, fvDouble)        -> " 1.00000000000000E+036" (beyond 10^35:
//                                                    exponent notation, sign slot kept)
//   FloatToFieldStr(6, 10, -infinity, fvDouble)   -> "  -Inf";  a NaN -> "Nan"
//
// width: the field width, blanks in front; 0 asks for no blanks. decimals >= 0: fixed notation with
// that many decimals (at most the budget); decimals < 0: exponent notation, whose mantissa gets
// width - exponent length - 2 digits when the width is below the full width, never fewer than 2.
// The point is always "."; the caller puts in the locale's separator. Every call gives a text and
// none raises; the floating-point environment is left as it was.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Extended.h"

// The kind a value was widened from.
enum TFloatValue { fvSingle, fvDouble, fvExtended };

// A byte text of at most 255 bytes in a fixed buffer, indexed from 1. Like the working text of the
// digit generator, it never allocates; what would grow past 255 bytes is cut off.
class ShortText {
 public:
  static constexpr int kCapacity = 255;

  ShortText() = default;
  explicit ShortText(std::string_view text) { Insert(1, text); }

  int Length() const { return length_; }
  char& operator[](int index) { return bytes_[index - 1]; }
  char operator[](int index) const { return bytes_[index - 1]; }
  std::string_view View() const { return {bytes_, static_cast<std::size_t>(length_)}; }
  std::string ToString() const { return std::string(View()); }

  // The index of the first occurrence of c, or 0. A plain scan: the texts are a few bytes long,
  // shorter than what a library search needs to pay off.
  int Find(char c) const {
    for (int i = 0; i < length_; ++i)
      if (bytes_[i] == c) return i + 1;
    return 0;
  }
  // Shortens to length, never lengthens.
  void Truncate(int length) { length_ = std::clamp(length, 0, length_); }
  // Removes count bytes from index on (indexes past the end remove nothing).
  void Delete(int index, int count) {
    if (index < 1 || index > length_ || count <= 0) return;
    count = std::min(count, length_ - index + 1);
    std::copy(bytes_ + index - 1 + count, bytes_ + length_, bytes_ + index - 1);
    length_ -= count;
  }
  // Inserts text before index (1 to Length() + 1; past the end appends).
  void Insert(int index, std::string_view text) { InsertRun(index, text.data(), static_cast<int>(text.size()), 0); }
  // Inserts count copies of c before index.
  void InsertFill(int index, int count, char c) { InsertRun(index, nullptr, count, c); }
  void Append(std::string_view text) { Insert(length_ + 1, text); }
  void PushBack(char c) {
    if (length_ < kCapacity) bytes_[length_++] = c;
  }
  void AppendFill(int count, char c) { InsertFill(length_ + 1, count, c); }

 private:
  void InsertRun(int index, const char* source, int count, char fill) {
    index = std::clamp(index, 1, length_ + 1);
    count = std::min(std::max(count, 0), kCapacity - (index - 1));
    const int kept = std::max(0, std::min(length_ - (index - 1), kCapacity - (index - 1) - count));
    std::copy_backward(bytes_ + index - 1, bytes_ + index - 1 + kept, bytes_ + index - 1 + count + kept);
    if (source)
      std::copy_n(source, count, bytes_ + index - 1);
    else
      std::fill_n(bytes_ + index - 1, count, fill);
    length_ = index - 1 + count + kept;
  }

  char bytes_[kCapacity];
  int length_ = 0;
};

ShortText FloatToFieldText(std::int32_t width, std::int32_t decimals, Extended value, TFloatValue kind);
std::string FloatToFieldStr(std::int32_t width, std::int32_t decimals, Extended value, TFloatValue kind);
