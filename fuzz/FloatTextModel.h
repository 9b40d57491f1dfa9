#pragma once
// A plain model of the digit generator and of the general format, the reference the float fuzz
// target checks their texts against to the last byte. It is written apart from them and as
// literally as the rules read: a working text indexed from 1 that holds at most 255 bytes, a ring
// of 18 extended values, every step one extended operation (the fraction multiplied by ten one
// digit at a time), and trunc taken from the value's fields; where the program's generator keeps
// whole numbers in 64-bit integers and the fraction in 128-bit fixed point.
//   ModelFieldText(0, 10, 9999999.0f, fvSingle)  -> "09999999.0000000000"
//   ModelFieldText(21, -1, 1e-5f, fvSingle)      -> "      0.999999975E-05"
//   ModelGeneralText(1.0 / 3, fvDouble, ',')     -> "0,33333333333333"
// Only values in the format's canonical encodings are modelled: the integer bit is set exactly when
// the exponent field is not zero.

#include <cstdint>
#include <string>
#include <string_view>

#include "Extended.h"
#include "FloatDigits.h"
#include "FuzzCheck.h"

namespace float_model {

// A short string: bytes indexed from 1, at most 255; what an insertion pushes past the end is lost.
class ShortString {
 public:
  explicit ShortString(std::string_view text = {}) : bytes_(text.substr(0, kMost)) {}
  int Length() const { return static_cast<int>(bytes_.size()); }
  char& operator[](int i) { return bytes_.at(i - 1); }
  // Writes the byte at i, one past the end included.
  void Put(int i, char byte) {
    if (i == Length() + 1)
      bytes_ += byte;
    else
      (*this)[i] = byte;
  }
  void Insert(std::string_view piece, int i) {
    bytes_.insert(static_cast<std::size_t>(i - 1), piece);
    if (bytes_.size() > kMost) bytes_.resize(kMost);
  }
  void Append(std::string_view piece) { Insert(piece, Length() + 1); }
  void Delete(int i, int count) { bytes_.erase(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(count)); }
  void SetLength(int length) {
    Require(length >= 0 && length <= Length());  // the rules never lengthen a text this way
    bytes_.resize(static_cast<std::size_t>(length));
  }
  // The index of the first c, 0 when there is none.
  int Pos(char c) const {
    const std::size_t at = bytes_.find(c);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  static constexpr std::size_t kMost = 255;
  std::string bytes_;
};

struct Kind {
  int fullWidth, minimumWidth, exponentLength;
  ExtendedBits tolerance;
};
// single, double, extended
constexpr Kind kKinds[] = {
    {16, 8, 4, {0x3FE7, 0xFFFFFFFFF8CB535A}},
    {22, 9, 5, {0x3FCB, 0x800000000C4D485B}},
    {25, 10, 6, {0x3FC0, 0x800000000759A1CE}},
};
constexpr int kRingSlots = 18;
constexpr int kFixedUpTo = 35;
constexpr int kFiller = 40;

// v >= 0 rounded toward zero, from its fields: the fraction bits of the significand cleared.
inline Extended Trunc(Extended v) {
  ExtendedBits bits = BitsOfExtended(v);
  const int exponent = (bits.signAndExponent & 0x7FFF) - 0x3FFF;
  if (exponent < 0) return ExtendedFromBits({static_cast<std::uint16_t>(bits.signAndExponent & 0x8000), 0});
  if (exponent < 63) bits.significand &= ~((std::uint64_t{1} << (63 - exponent)) - 1);
  return ExtendedFromBits(bits);
}

inline Extended Frac(Extended v) { return v - Trunc(v); }

inline std::string Zeros(int count) {
  return std::string(static_cast<std::size_t>(count < kFiller ? count : kFiller), '0');
}

class FieldText {
 public:
  explicit FieldText(TFloatValue kind) : kind_(kind), c_(ExtendedFromBits(kKinds[kind].tolerance)) {}

  std::string Make(std::int32_t width, std::int32_t decimals, Extended value) {
    const Kind& kind = kKinds[kind_];
    const ExtendedBits bits = BitsOfExtended(value);
    if ((bits.signAndExponent & 0x7FFF) == 0x7FFF) {
      t_ = ShortString((bits.significand << 1) != 0 ? "Nan" : (bits.signAndExponent & 0x8000) ? "-Inf" : "+Inf");
    } else {
      const bool negative = bits.signAndExponent & 0x8000;
      Extended x = ExtendedFromBits({static_cast<std::uint16_t>(bits.signAndExponent & 0x7FFF), bits.significand});
      n_ = kind.fullWidth - kind.exponentLength - 2;
      if (decimals > n_) decimals = n_;
      if (decimals < 0) {
        if (0 <= width && width < kind.minimumWidth) width = kind.minimumWidth;
        if (0 < width && width < kind.fullWidth) n_ = width - kind.exponentLength - 2;
      }
      t_ = ShortString(" 0");
      p_ = 2;
      e_ = 0;
      GetIntPart(x);
      if (x > Extended(1) - c_) x = Frac(x);
      if (decimals >= 0 && n_ > decimals) n_ = decimals;
      if (p_ == 2 && x != 0) {
        while (x < Extended(1) / Extended(10) - c_) {
          x = x * 10;
          --e_;
          if (decimals >= 0) --n_;
        }
        --e_;
      }
      if (n_ >= 0) FractionDigits(x);
      t_.SetLength(p_);
      if (t_[2] == '0')
        t_.Delete(2, 1);
      else
        ++e_;
      if (negative) t_[1] = '-';
      if (decimals < 0 || e_ > kFixedUpTo) {
        t_.Insert(".", 3);
        std::string digits = std::to_string(e_ < 0 ? -static_cast<std::int64_t>(e_) : e_);
        while (static_cast<int>(digits.size()) < kind.exponentLength - 2) digits = "0" + digits;
        t_.Append(e_ < 0 ? "E-" : "E+");
        t_.Append(digits);
      } else {
        int q = 3;
        if (!negative) {
          t_.Delete(1, 1);
          q = 2;
        }
        if (e_ < 0) {
          t_.Insert(Zeros(-e_), q - 1);
          t_.Insert(".", q);
        } else {
          if (e_ + q + decimals - 1 > t_.Length()) t_.Append(Zeros(e_ + q + decimals - t_.Length()));
          t_.Insert(".", e_ + q);
        }
        t_.SetLength(decimals > 0 ? t_.Pos('.') + decimals : t_.Pos('.') - 1);
      }
    }
    if (t_.Length() < width)
      t_.Insert(std::string(static_cast<std::size_t>(width - t_.Length() < 255 ? width - t_.Length() : 255), ' '), 1);
    return t_.Bytes();
  }

 private:
  void RoundStr(int i) {
    for (int carry = 1; carry != 0; --i) {
      t_[i] = static_cast<char>(t_[i] + carry);
      carry = 0;
      if (t_[i] > '9') {
        t_[i] = '0';
        carry = 1;
      }
    }
  }

  // The next digit d (which may be 10) at p + 1.
  void Emit(Extended whole) {
    const std::int64_t d = TruncToInt64(whole);
    ++p_;
    t_.Put(p_, static_cast<char>('0' + d));
    if (t_[p_] > '9') {
      t_[p_] = static_cast<char>(t_[p_] - 10);
      RoundStr(p_ - 1);
    }
  }

  void GetIntPart(Extended x) {
    Extended ring[kRingSlots + 1];
    Extended v = x;
    int count = 0, slot = 0;
    bool wrapped = false;
    while (v > Extended(1) - c_) {
      ++slot;
      ++count;
      if (slot > kRingSlots) {
        slot = 1;
        wrapped = true;
      }
      ring[slot] = v;
      v = v / 10;
    }
    if (count == 0) return;
    const int stop = slot + 1 > kRingSlots ? 1 : slot + 1;
    Extended acc = 0;
    e_ = count - 1;
    for (;;) {
      if (n_ > 0) {
        --n_;
        Emit(Trunc(ring[slot] - acc));
      }
      acc = Trunc(ring[slot]) * 10;
      if (--slot == 0) slot = kRingSlots;
      if ((wrapped && slot == stop) || (!wrapped && slot == kRingSlots) || n_ == 0) break;
    }
    if (!wrapped && slot == kRingSlots) return;
    n_ = -1;
    if (TruncToInt64(Trunc(ring[slot] - acc)) >= 5) RoundStr(p_);
  }

  void FractionDigits(Extended x) {
    Extended power = 1;
    for (int i = 0; i < n_; ++i) power = power * 10;
    const Extended r = Extended(1) / Extended(2) / power;
    if (kind_ != fvSingle) x = x + x * c_;
    if (x >= r) x = x + r;
    if (Trunc(x) == 1) {
      RoundStr(p_);
      x = Frac(x);
    }
    for (int i = 0; i < n_; ++i) {
      x = x > 1 ? Frac(x) * 10 : x * 10;
      Emit(Trunc(x));
    }
  }

  TFloatValue kind_;
  Extended c_;
  ShortString t_;
  int p_ = 2, e_ = 0, n_ = 0;
};

inline std::string ModelFieldText(std::int32_t width, std::int32_t decimals, Extended value, TFloatValue kind) {
  return FieldText(kind).Make(width, decimals, value);
}

// The general format with precision 15 and no exponent digits, as FloatToStr asks for it, of a
// single or a double.
inline std::string ModelGeneralText(Extended value, TFloatValue kind, char separator) {
  constexpr int kPrecision = 15;
  const Extended threshold = Extended(1) / Extended(100000);  // rounded once: the nearest to 0.00001
  const Extended narrowed =
      kind == fvSingle ? Extended(static_cast<float>(value)) : Extended(static_cast<double>(value));
  const bool tooSmall = (value < threshold && value > -threshold) && value != 0;
  ShortString r;
  int pos = 0;
  bool tooLarge = false;
  if (!tooSmall) {
    r = ShortString(ModelFieldText(0, kPrecision, narrowed, kind));
    pos = r.Pos('.');
    if (pos > 0) r[pos] = separator;
    tooLarge = pos > kPrecision + 1 || r.Pos('E') > 0;
  }
  if (tooSmall || tooLarge) {
    // The exponent format, precision 15, no exponent digits.
    r = ShortString(ModelFieldText(kPrecision + (kind == fvSingle ? 6 : 7), -1, narrowed, kind));
    while (r.Length() > 0 && r[1] == ' ') r.Delete(1, 1);
    r[r[1] == '-' ? 3 : 2] = separator;
    if (r.Pos('E') > 0) {
      const int j = r.Pos('E') + 2;
      int excess = r.Length() - j + 1;
      while (excess > 0 && r[j] == '0') {
        r.Delete(j, 1);
        if (r.Length() < j) {
          r.Delete(j - 2, 2);
          break;
        }
        --excess;
      }
    }
    const int m = r.Pos('E');
    if (m > 0) {
      if (r[m + 1] == '+') r.Delete(m + 1, 1);
      int i = m - 1;
      while (i > 1 && r[i] == '0') r.Delete(i--, 1);
      if (i > 0 && r[i] == separator) r.Delete(i, 1);
    }
    return r.Bytes();
  }
  if (pos == 0) return r.Bytes();
  const int l = r[1] == '-' ? kPrecision + 2 : kPrecision + 1;
  if (r.Length() > l && l > pos) r.SetLength(l);
  while (r.Length() > 0 && r[r.Length()] == '0') r.SetLength(r.Length() - 1);
  if (r.Length() > 0 && r[r.Length()] == separator) r.SetLength(r.Length() - 1);
  return r.Bytes();
}

}  // namespace float_model
