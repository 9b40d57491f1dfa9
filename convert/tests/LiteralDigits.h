#pragma once
// The digit generation written out plainly, step by step, as the reference the tests hold
// FloatToFieldStr to: every working value an Extended, trunc and frac taken from the value's bits,
// the integer part from a ring of the values themselves, and the text a string indexed from 1.
// FloatToFieldStr computes the same in faster ways (whole numbers in the ring, the fraction loop in
// 128-bit fixed point); both must give the same text for every value, width and decimals.
// It expects the environment's default word: rounding to nearest with the 64-bit significand.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "Extended.h"
#include "FloatDigits.h"

namespace literal_digits {

struct Kind {
  int fullWidth;
  int minimumWidth;
  int exponentLength;
  Extended tolerance;
};

inline Kind KindOf(TFloatValue kind) {
  switch (kind) {
    case fvSingle:
      return {16, 8, 4, ExtendedFromBits({0x3FE7, 0xFFFFFFFFF8CB535A})};
    case fvDouble:
      return {22, 9, 5, ExtendedFromBits({0x3FCB, 0x800000000C4D485B})};
    default:
      return {25, 10, 6, ExtendedFromBits({0x3FC0, 0x800000000759A1CE})};
  }
}

// v rounded toward zero: the significand's bits below the point cleared.
inline Extended Trunc(Extended v) {
  ExtendedBits bits = BitsOfExtended(v);
  const int exponent = (bits.signAndExponent & 0x7FFF) - 0x3FFF;
  if (exponent >= 63) return v;
  if (exponent < 0) return ExtendedFromBits({static_cast<std::uint16_t>(bits.signAndExponent & 0x8000), 0});
  bits.significand &= ~std::uint64_t{0} << (63 - exponent);
  return ExtendedFromBits(bits);
}

inline Extended Frac(Extended v) { return v - Trunc(v); }

// A whole v as a 64-bit integer, from its bits; beyond its range the integer indefinite, as the
// processor's store gives it.
inline std::int64_t WholeToInteger(Extended whole) {
  const ExtendedBits bits = BitsOfExtended(whole);
  const int exponent = (bits.signAndExponent & 0x7FFF) - 0x3FFF;
  if (exponent < 0) return 0;
  if (exponent > 62) return INT64_MIN;
  const auto magnitude = static_cast<std::int64_t>(bits.significand >> (63 - exponent));
  return bits.signAndExponent & 0x8000 ? -magnitude : magnitude;
}

// The working text, indexed from 1, at most 255 bytes: what would grow past that is cut off.
class Text {
 public:
  char& operator[](int index) { return bytes_[index - 1]; }
  int Length() const { return static_cast<int>(bytes_.size()); }
  void Insert(int index, std::string_view text) {
    bytes_.insert(static_cast<std::size_t>(std::min(index, Length() + 1) - 1), text);
    bytes_.resize(std::min(Length(), 255));
  }
  void Delete(int index) { bytes_.erase(static_cast<std::size_t>(index - 1), 1); }
  void SetLength(int length) { bytes_.resize(std::min(length, Length())); }
  int Find(char c) const { return static_cast<int>(bytes_.find(c)) + 1; }
  const std::string& String() const { return bytes_; }

 private:
  std::string bytes_;
};

inline void RoundStr(Text& t, int i) {
  int carry = 1;
  do {
    t[i] = static_cast<char>(t[i] + carry);
    carry = 0;
    if (t[i] > '9') {
      t[i] = '0';
      carry = 1;
    }
    --i;
  } while (carry != 0);
}

class Generator {
 public:
  explicit Generator(const Kind& kind) : kind_(kind) {}

  std::string FloatToFieldStr(std::int32_t width, std::int32_t decimals, Extended value, TFloatValue floatKind) {
    ExtendedBits bits = BitsOfExtended(value);
    const Extended oneMinusC = 1 - kind_.tolerance;
    if ((bits.signAndExponent & 0x7FFF) == 0x7FFF) {
      if ((bits.significand & 0x7FFFFFFFFFFFFFFF) == 0)
        t_.Insert(1, bits.signAndExponent & 0x8000 ? "-Inf" : "+Inf");
      else
        t_.Insert(1, "Nan");
    } else {
      const bool negative = bits.signAndExponent & 0x8000;
      bits.signAndExponent &= 0x7FFF;
      Extended x = ExtendedFromBits(bits);
      n_ = kind_.fullWidth - kind_.exponentLength - 2;
      if (decimals > n_) decimals = n_;
      if (decimals < 0) {
        if (width >= 0 && width < kind_.minimumWidth) width = kind_.minimumWidth;
        if (width > 0 && width < kind_.fullWidth) n_ = width - kind_.exponentLength - 2;
      }
      t_.Insert(1, " 0");
      p_ = 2;
      e_ = 0;
      GetIntPart(x);
      if (x > oneMinusC) x = Frac(x);
      if (decimals >= 0 && n_ > decimals) n_ = decimals;
      if (p_ == 2 && x != 0) {
        while (x < kOneTenth - kind_.tolerance) {
          x = x * 10;
          --e_;
          if (decimals >= 0) --n_;
        }
        --e_;
      }
      if (n_ >= 0) {
        Extended power = 1;
        for (int i = 0; i < n_; ++i) power = power * 10;
        const Extended r = 0.5 / power;
        if (floatKind != fvSingle) x = x + x * kind_.tolerance;
        if (x >= r) x = x + r;
        if (Trunc(x) == 1) {
          RoundStr(t_, p_);
          x = Frac(x);
        }
        for (int i = 0; i < n_; ++i) {
          x = x > 1 ? Frac(x) * 10 : x * 10;
          Emit(WholeToInteger(Trunc(x)));
        }
      }
      t_.SetLength(p_);
      if (t_[2] == '0')
        t_.Delete(2);
      else
        ++e_;
      if (negative) t_[1] = '-';
      if (decimals < 0 || e_ > 35) {
        t_.Insert(3, ".");
        std::string digits = std::to_string(e_ < 0 ? -static_cast<std::int64_t>(e_) : e_);
        digits.insert(0, std::max(0, kind_.exponentLength - 2 - static_cast<int>(digits.size())), '0');
        t_.Insert(t_.Length() + 1, std::string(e_ < 0 ? "E-" : "E+") + digits);
      } else {
        int q = 3;
        if (!negative) {
          t_.Delete(1);
          q = 2;
        }
        if (e_ < 0) {
          t_.Insert(q - 1, Zeros(-e_));
          t_.Insert(q, ".");
        } else {
          if (e_ + q + decimals - 1 > t_.Length()) t_.Insert(t_.Length() + 1, Zeros(e_ + q + decimals - t_.Length()));
          t_.Insert(e_ + q, ".");
        }
        t_.SetLength(decimals > 0 ? t_.Find('.') + decimals : t_.Find('.') - 1);
      }
    }
    // (More than 255 blanks would be cut off.)
    if (t_.Length() < width)
      t_.Insert(1, std::string(static_cast<std::size_t>(std::min(width - t_.Length(), 255)), ' '));
    return t_.String();
  }

 private:
  // The extended value nearest to 0.1.
  static inline const Extended kOneTenth = ExtendedFromBits({0x3FFB, 0xCCCCCCCCCCCCCCCD});

  // At most 40 zeros: the longest run the filler holds.
  static std::string Zeros(int count) { return std::string(static_cast<std::size_t>(std::clamp(count, 0, 40)), '0'); }

  void Emit(std::int64_t d) {
    ++p_;
    t_.Insert(p_, std::string(1, static_cast<char>('0' + d)));
    if (t_[p_] > '9') {
      t_[p_] = static_cast<char>(t_[p_] - 10);
      RoundStr(t_, p_ - 1);
    }
  }

  void GetIntPart(Extended x) {
    Extended ring[19];
    Extended v = x;
    int count = 0, slot = 0;
    bool wrapped = false;
    while (v > 1 - kind_.tolerance) {
      ++slot;
      ++count;
      if (slot > 18) {
        slot = 1;
        wrapped = true;
      }
      ring[slot] = v;
      v = v / 10;
    }
    if (count == 0) return;
    const int stop = slot + 1 > 18 ? 1 : slot + 1;
    Extended acc = 0;
    e_ = count - 1;
    for (;;) {
      if (n_ > 0) {
        --n_;
        Emit(WholeToInteger(Trunc(ring[slot] - acc)));
      }
      acc = Trunc(ring[slot]) * 10;
      if (--slot == 0) slot = 18;
      if ((wrapped && slot == stop) || (!wrapped && slot == 18) || n_ == 0) break;
    }
    if (!wrapped && slot == 18) return;
    n_ = -1;
    if (WholeToInteger(Trunc(ring[slot] - acc)) >= 5) RoundStr(t_, p_);
  }

  Kind kind_;
  Text t_;
  int p_ = 2, e_ = 0, n_ = 0;
};

inline std::string FloatToFieldStr(std::int32_t width, std::int32_t decimals, Extended value, TFloatValue kind) {
  return Generator(KindOf(kind)).FloatToFieldStr(width, decimals, value, kind);
}

}  // namespace literal_digits
