#pragma once
// A byte text of at most 255 bytes, the working text of the digit generator and the float
// formatter. It lives in a fixed buffer, so building a number's text never allocates.
//   ShortText text("2.5"); text.Insert(1, "-"); text.View() -> "-2.5"; text.Find('.') -> 3

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// Indexed from 1; what would grow past 255 bytes is cut off.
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
