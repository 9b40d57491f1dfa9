#include "SoftExtended.h"

#include <algorithm>
#include <bit>

namespace {

using Wide = unsigned __int128;

thread_local std::uint16_t controlWord = 0x037F;
thread_local std::uint16_t statusFlags = 0;

constexpr std::uint16_t kInvalid = 0x01;
constexpr std::uint16_t kDenormal = 0x02;
constexpr std::uint16_t kZeroDivide = 0x04;
constexpr std::uint16_t kOverflow = 0x08;
constexpr std::uint16_t kUnderflow = 0x10;
constexpr std::uint16_t kInexact = 0x20;

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
constexpr int kExtendedBias = 16383;
constexpr std::uint16_t kAllOnesExponent = 0x7FFF;
// The value an invalid operation gives: negative, quiet, nothing else in the significand.
constexpr ExtendedBits kDefaultNaN{0xFFFF, kIntegerBit | kQuietBit};

void Raise(std::uint16_t flags) { statusFlags |= flags; }

enum Rounding { kNearest, kDown, kUp, kTowardZero };

Rounding RoundingInForce() { return static_cast<Rounding>((controlWord >> 10) & 3); }

// Significand bits the arithmetic rounds to; 1 is reserved and rounds as 3 does.
int PrecisionInForce() {
  switch ((controlWord >> 8) & 3) {
    case 0:
      return 24;
    case 2:
      return 53;
  }
  return 64;
}

// A binary interchange format, or the extended one: significand bits with the integer bit,
// exponent bias and the largest biased exponent of a finite value.
struct Format {
  int precision;
  int bias;
  int largestExponent;
};
constexpr Format kExtendedFormat{64, kExtendedBias, 0x7FFE};
constexpr Format kSingleFormat{24, 127, 254};
constexpr Format kDoubleFormat{53, 1023, 2046};

// A rounded finite value in a format's fields: the significand has its integer bit (normal
// values only) at bit precision - 1; a biased exponent of 0 marks a denormal or a zero.
struct Fields {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

int LeadingBit(Wide value) {
  const auto upper = static_cast<std::uint64_t>(value >> 64);
  return upper ? 127 - std::countl_zero(upper) : 63 - std::countl_zero(static_cast<std::uint64_t>(value));
}

bool RoundsUp(Rounding rounding, bool negative, bool odd, bool half, bool rest) {
  switch (rounding) {
    case kNearest:
      return half && (rest || odd);
    case kDown:
      return negative && (half || rest);
    case kUp:
      return !negative && (half || rest);
    case kTowardZero:
      break;
  }
  return false;
}

// magnitude, with sticky standing for nonzero bits below it, shifted right by shift places and
// rounded under rounding: the part kept, and whether anything was dropped.
struct Shifted {
  Wide kept;
  bool inexact;
};
Shifted ShiftAndRound(Wide magnitude, int shift, bool sticky, Rounding rounding, bool negative) {
  Wide kept;
  bool half = false, rest = sticky;
  if (shift <= 0) {
    kept = magnitude << -shift;
  } else if (shift >= 128) {
    kept = 0;
    half = shift == 128 && (magnitude >> 127);
    rest = rest || (shift == 128 ? (magnitude << 1) != 0 : magnitude != 0);
  } else {
    kept = magnitude >> shift;
    const Wide dropped = magnitude & ((Wide{1} << shift) - 1);
    const Wide halfBit = Wide{1} << (shift - 1);
    half = (dropped & halfBit) != 0;
    rest = rest || (dropped & (halfBit - 1)) != 0;
  }
  if (RoundsUp(rounding, negative, kept & 1, half, rest)) ++kept;
  return {kept, half || rest};
}

// The value (-1)^negative * magnitude * 2^scale, with sticky standing for nonzero bits below the
// magnitude, rounded to `precision` significant bits within the exponent range of format, under
// the rounding in force, raising overflow, underflow and inexact as the masked unit does.
Fields RoundToFormat(bool negative, Wide magnitude, int scale, bool sticky, const Format& format, int precision) {
  const Rounding rounding = RoundingInForce();
  const int smallestNormal = 1 - format.bias;
  const int top = scale + LeadingBit(magnitude);
  // A tiny result keeps the unit of a normal one's last bit: denormals spaced as the format's are
  // when precision is its own, coarser under a smaller precision field.
  int lowest = std::max(top - (precision - 1), smallestNormal - (precision - 1));
  const Shifted rounded = ShiftAndRound(magnitude, lowest - scale, sticky, rounding, negative);
  Wide kept = rounded.kept;
  if (rounded.inexact) {
    // Underflow is an inexact result that is tiny after rounding: below the smallest normal even
    // when rounded to precision bits with no lower end to the exponent.
    const bool carries =
        top < smallestNormal &&
        ShiftAndRound(magnitude, top - (precision - 1) - scale, sticky, rounding, negative).kept >> precision;
    Raise(top + carries < smallestNormal ? kInexact | kUnderflow : kInexact);
  }
  if (kept >> precision) {  // the carry ran out of the top: one bit more, a power of two
    kept >>= 1;
    ++lowest;
  }
  if (kept == 0) return {negative, 0, 0};
  const int roundedTop = lowest + LeadingBit(kept);
  if (roundedTop > format.largestExponent - format.bias) {
    Raise(kOverflow | kInexact);
    const bool toInfinity = rounding == kNearest || (rounding == kUp && !negative) || (rounding == kDown && negative);
    if (toInfinity) return {negative, format.largestExponent + 1, std::uint64_t{1} << (format.precision - 1)};
    const std::uint64_t ones = (std::uint64_t{1} << (precision - 1) << 1) - 1;
    return {negative, format.largestExponent, ones << (format.precision - precision)};
  }
  const int exponent = roundedTop >= smallestNormal ? roundedTop + format.bias : 0;
  const int unitPosition = (exponent ? roundedTop : smallestNormal) - (format.precision - 1);
  return {negative, exponent, static_cast<std::uint64_t>(kept << (lowest - unitPosition))};
}

// An operand taken apart. A finite nonzero value is significand * 2^scale with the significand's
// top bit set; denormals are normalised on the way.
enum Kind { kZero, kFinite, kInfinity, kQuietNaN, kSignallingNaN, kUnsupported };
struct Operand {
  Kind kind;
  bool negative;
  bool denormal;
  int scale;
  std::uint64_t significand;
};

Operand Unpack(ExtendedBits bits) {
  const bool negative = bits.signAndExponent & 0x8000;
  const int exponent = bits.signAndExponent & 0x7FFF;
  const std::uint64_t significand = bits.significand;
  if (exponent == kAllOnesExponent) {
    if (!(significand & kIntegerBit)) return {kUnsupported, negative, false, 0, significand};
    if ((significand << 1) == 0) return {kInfinity, negative, false, 0, significand};
    return {significand & kQuietBit ? kQuietNaN : kSignallingNaN, negative, false, 0, significand};
  }
  if (exponent == 0) {
    if (significand == 0) return {kZero, negative, false, 0, 0};
    // Denormals and pseudo-denormals (integer bit set) alike weigh as if the exponent were 1.
    const int shift = std::countl_zero(significand);
    return {kFinite, negative, true, 1 - kExtendedBias - 63 - shift, significand << shift};
  }
  if (!(significand & kIntegerBit)) return {kUnsupported, negative, false, 0, significand};
  return {kFinite, negative, false, exponent - kExtendedBias - 63, significand};
}

// A zero or a normal value: neither a denormal nor anything with the exponent all ones, and with
// the integer bit where the exponent is not zero.
bool IsZeroOrNormal(ExtendedBits bits) {
  const int exponent = bits.signAndExponent & 0x7FFF;
  return exponent == 0 ? bits.significand == 0 : exponent != kAllOnesExponent && (bits.significand & kIntegerBit);
}

bool IsNaN(const Operand& operand) { return operand.kind == kQuietNaN || operand.kind == kSignallingNaN; }

ExtendedBits Pack(const Fields& fields) {
  return {static_cast<std::uint16_t>((fields.negative ? 0x8000 : 0) | fields.exponent), fields.significand};
}

ExtendedBits Infinity(bool negative) { return {static_cast<std::uint16_t>(negative ? 0xFFFF : 0x7FFF), kIntegerBit}; }
ExtendedBits Zero(bool negative) { return {static_cast<std::uint16_t>(negative ? 0x8000 : 0), 0}; }

// The extended result of an arithmetic operation, rounded to the precision field.
ExtendedBits RoundArithmetic(bool negative, Wide magnitude, int scale, bool sticky) {
  const int precision = PrecisionInForce();
  const int leading = LeadingBit(magnitude);
  int top = scale + leading;
  // By far the most common case, taken straight: the environment's own rounding (nearest, 64
  // bits) of a result that stays normal even if it carries, with bits to drop.
  if (precision == 64 && RoundingInForce() == kNearest && leading >= 64 && top >= 1 - kExtendedBias &&
      top < kExtendedBias) {
    const int shift = leading - 63;
    auto kept = static_cast<std::uint64_t>(magnitude >> shift);
    const Wide dropped = magnitude << (128 - shift);  // at the top, so half is the top bit
    const Wide half = Wide{1} << 127;
    if (dropped != 0 || sticky) Raise(kInexact);
    if (dropped > half || (dropped == half && (sticky || (kept & 1)))) {
      if (++kept == 0) {
        kept = kIntegerBit;
        ++top;
      }
    }
    return {static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (top + kExtendedBias)), kept};
  }
  return Pack(RoundToFormat(negative, magnitude, scale, sticky, kExtendedFormat, precision));
}

// The NaN that an operation on NaN operands gives, quiet, and invalid for a signalling one.
ExtendedBits PropagateNaN(const Operand& a, ExtendedBits aBits, const Operand& b, ExtendedBits bBits) {
  if (a.kind == kSignallingNaN || b.kind == kSignallingNaN) Raise(kInvalid);
  ExtendedBits chosen;
  if (IsNaN(a) && IsNaN(b)) {
    if (a.kind != b.kind)
      chosen = a.kind == kQuietNaN ? aBits : bBits;
    else if (aBits.significand != bBits.significand)
      chosen = aBits.significand > bBits.significand ? aBits : bBits;
    else
      chosen = a.negative ? bBits : aBits;  // the same but for the sign: the positive one
  } else {
    chosen = IsNaN(a) ? aBits : bBits;
  }
  chosen.significand |= kQuietBit;
  return chosen;
}

// What every operation on two operands checks first. Returns true with the result set when an
// operand is unsupported or a NaN.
bool SpecialOperands(const Operand& a, ExtendedBits aBits, const Operand& b, ExtendedBits bBits, ExtendedBits& result) {
  if (a.kind == kUnsupported || b.kind == kUnsupported) {
    Raise(kInvalid);
    result = kDefaultNaN;
    return true;
  }
  if (IsNaN(a) || IsNaN(b)) {
    result = PropagateNaN(a, aBits, b, bBits);
    return true;
  }
  return false;
}

void RaiseDenormal(const Operand& a, const Operand& b) {
  if (a.denormal || b.denormal) Raise(kDenormal);
}

ExtendedBits InvalidResult() {
  Raise(kInvalid);
  return kDefaultNaN;
}

// A whole magnitude, below 2^65, as an exact extended value.
ExtendedBits FromMagnitude(bool negative, Wide magnitude) {
  if (magnitude == 0) return Zero(negative);
  const int top = LeadingBit(magnitude);
  const auto significand = static_cast<std::uint64_t>(top > 63 ? magnitude >> (top - 63) : magnitude << (63 - top));
  return {static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (top + kExtendedBias)), significand};
}

// An interchange value (single or double) widened exactly; fractionBits below its exponent.
ExtendedBits Widen(std::uint64_t bits, int fractionBits, int exponentBits, int bias) {
  const bool negative = bits >> (fractionBits + exponentBits);
  const int exponent = static_cast<int>((bits >> fractionBits) & ((1u << exponentBits) - 1));
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << fractionBits) - 1);
  const auto sign = static_cast<std::uint16_t>(negative ? 0x8000 : 0);
  const int alignment = 63 - fractionBits;
  if (exponent == (1 << exponentBits) - 1) {
    if (fraction == 0) return Infinity(negative);
    std::uint64_t significand = kIntegerBit | (fraction << alignment);
    if (!(significand & kQuietBit)) {
      Raise(kInvalid);
      significand |= kQuietBit;
    }
    return {static_cast<std::uint16_t>(sign | kAllOnesExponent), significand};
  }
  if (exponent == 0) {
    if (fraction == 0) return Zero(negative);
    Raise(kDenormal);
    const int shift = std::countl_zero(fraction);
    return {static_cast<std::uint16_t>(sign | (1 - bias + kExtendedBias - (shift - alignment))), fraction << shift};
  }
  return {static_cast<std::uint16_t>(sign | (exponent - bias + kExtendedBias)), kIntegerBit | (fraction << alignment)};
}

// An extended value stored as a single or a double: its bits, fractionBits below the exponent.
std::uint64_t Narrow(ExtendedBits bits, const Format& format, int exponentBits) {
  const int fractionBits = format.precision - 1;
  const Operand operand = Unpack(bits);
  const std::uint64_t sign = std::uint64_t{operand.negative} << (fractionBits + exponentBits);
  const std::uint64_t allOnes = ((std::uint64_t{1} << exponentBits) - 1) << fractionBits;
  const std::uint64_t quiet = std::uint64_t{1} << (fractionBits - 1);
  switch (operand.kind) {
    case kUnsupported:
      Raise(kInvalid);
      return (std::uint64_t{1} << (fractionBits + exponentBits)) | allOnes | quiet;
    case kSignallingNaN:
      Raise(kInvalid);
      [[fallthrough]];
    case kQuietNaN:
      // The top fraction bits are kept; the quiet bit is among them.
      return sign | allOnes | quiet | ((operand.significand << 1) >> (64 - fractionBits));
    case kInfinity:
      return sign | allOnes;
    case kZero:
      return sign;
    case kFinite:
      break;
  }
  const Fields fields =
      RoundToFormat(operand.negative, operand.significand, operand.scale, false, format, format.precision);
  const std::uint64_t fraction = fields.significand & ((std::uint64_t{1} << fractionBits) - 1);
  return sign | (std::uint64_t(fields.exponent) << fractionBits) | fraction;
}

// The whole number nearest to the operand's value under rounding, as a magnitude, with the
// inexact flag raised when bits were dropped. For a finite operand only.
Wide RoundToWhole(const Operand& operand, Rounding rounding) {
  if (operand.scale >= 0) return operand.scale >= 64 ? ~Wide{0} : Wide{operand.significand} << operand.scale;
  const Shifted rounded = ShiftAndRound(operand.significand, -operand.scale, false, rounding, operand.negative);
  if (rounded.inexact) Raise(kInexact);
  return rounded.kept;
}

std::int64_t ToInt64(ExtendedBits bits, Rounding rounding) {
  constexpr auto kIndefinite = static_cast<std::int64_t>(kIntegerBit);
  const Operand operand = Unpack(bits);
  if (operand.kind == kZero) return 0;
  if (operand.kind != kFinite) {
    Raise(kInvalid);
    return kIndefinite;
  }
  const std::uint16_t flagsBefore = statusFlags;
  const Wide magnitude = RoundToWhole(operand, rounding);
  const Wide limit = operand.negative ? Wide{kIntegerBit} : Wide{kIntegerBit} - 1;
  if (magnitude > limit) {
    statusFlags = flagsBefore | kInvalid;  // no inexact beside the invalid result
    return kIndefinite;
  }
  const auto value = static_cast<std::uint64_t>(magnitude);
  return static_cast<std::int64_t>(operand.negative ? 0 - value : value);
}

}  // namespace

std::uint16_t SoftExtended::ControlWord() { return controlWord; }
void SoftExtended::SetControlWord(std::uint16_t word) { controlWord = word; }
std::uint16_t SoftExtended::StatusFlags() { return statusFlags; }
void SoftExtended::ClearStatusFlags() { statusFlags = 0; }

SoftExtended::SoftExtended(std::int32_t value) : SoftExtended(static_cast<std::int64_t>(value)) {}

SoftExtended::SoftExtended(std::int64_t value)
    : bits_(FromMagnitude(value < 0, value < 0 ? 0 - static_cast<std::uint64_t>(value) : value)) {}

SoftExtended::SoftExtended(float value) : bits_(Widen(std::bit_cast<std::uint32_t>(value), 23, 8, 127)) {}

SoftExtended::SoftExtended(double value) : bits_(Widen(std::bit_cast<std::uint64_t>(value), 52, 11, 1023)) {}

SoftExtended::operator float() const {
  return std::bit_cast<float>(static_cast<std::uint32_t>(Narrow(bits_, kSingleFormat, 8)));
}

SoftExtended::operator double() const { return std::bit_cast<double>(Narrow(bits_, kDoubleFormat, 11)); }

std::int64_t SoftExtended::RoundToInt64() const { return ToInt64(bits_, RoundingInForce()); }

std::int64_t SoftExtended::TruncToInt64() const { return ToInt64(bits_, kTowardZero); }

SoftExtended SoftExtended::RoundToIntegral() const {
  const Operand operand = Unpack(bits_);
  switch (operand.kind) {
    case kUnsupported:
      return SoftExtended(InvalidResult());
    case kSignallingNaN:
      Raise(kInvalid);
      return SoftExtended(ExtendedBits{bits_.signAndExponent, bits_.significand | kQuietBit});
    case kFinite:
      break;
    default:
      return *this;
  }
  if (operand.denormal) Raise(kDenormal);
  if (operand.scale >= 0) return *this;
  return SoftExtended(FromMagnitude(operand.negative, RoundToWhole(operand, RoundingInForce())));
}

SoftExtended SoftExtended::Add(SoftExtended aValue, SoftExtended bValue, bool subtract) {
  Operand a = Unpack(aValue.bits_), b = Unpack(bValue.bits_);
  ExtendedBits result;
  if (SpecialOperands(a, aValue.bits_, b, bValue.bits_, result)) return SoftExtended(result);
  RaiseDenormal(a, b);
  b.negative ^= subtract;
  if (a.kind == kInfinity || b.kind == kInfinity) {
    if (a.kind == kInfinity && b.kind == kInfinity && a.negative != b.negative) return SoftExtended(InvalidResult());
    return SoftExtended(Infinity(a.kind == kInfinity ? a.negative : b.negative));
  }
  if (a.kind == kZero && b.kind == kZero) {
    // Opposite zeros sum to +0, or to -0 when rounding down.
    return SoftExtended(Zero(a.negative == b.negative ? a.negative : RoundingInForce() == kDown));
  }
  if (a.kind == kZero) std::swap(a, b);
  if (b.kind == kZero) return SoftExtended(RoundArithmetic(a.negative, a.significand, a.scale, false));
  // a gets the larger magnitude. Both significands sit 63 places up in 128 bits, so a sum fits and
  // a smaller operand shifted far right keeps 61 or more bits below any rounding position; what
  // falls off the end is kept as a sticky lowest bit.
  if (b.scale > a.scale || (b.scale == a.scale && b.significand > a.significand)) std::swap(a, b);
  const Wide larger = Wide{a.significand} << 63;
  const int distance = a.scale - b.scale;
  Wide smaller = 0;
  if (distance < 127) {
    const Wide shifted = Wide{b.significand} << 63;
    smaller = shifted >> distance;
    if ((smaller << distance) != shifted) smaller |= 1;
  } else {
    smaller = 1;
  }
  if (a.negative == b.negative) return SoftExtended(RoundArithmetic(a.negative, larger + smaller, a.scale - 63, false));
  const Wide difference = larger - smaller;
  if (difference == 0) return SoftExtended(Zero(RoundingInForce() == kDown));
  return SoftExtended(RoundArithmetic(a.negative, difference, a.scale - 63, false));
}

SoftExtended operator*(SoftExtended aValue, SoftExtended bValue) {
  const Operand a = Unpack(aValue.bits_), b = Unpack(bValue.bits_);
  ExtendedBits result;
  if (SpecialOperands(a, aValue.bits_, b, bValue.bits_, result)) return SoftExtended(result);
  RaiseDenormal(a, b);
  const bool negative = a.negative != b.negative;
  if (a.kind == kInfinity || b.kind == kInfinity) {
    if (a.kind == kZero || b.kind == kZero) return SoftExtended(InvalidResult());
    return SoftExtended(Infinity(negative));
  }
  if (a.kind == kZero || b.kind == kZero) return SoftExtended(Zero(negative));
  return SoftExtended(RoundArithmetic(negative, Wide{a.significand} * b.significand, a.scale + b.scale, false));
}

SoftExtended operator/(SoftExtended aValue, SoftExtended bValue) {
  const Operand a = Unpack(aValue.bits_), b = Unpack(bValue.bits_);
  ExtendedBits result;
  if (SpecialOperands(a, aValue.bits_, b, bValue.bits_, result)) return SoftExtended(result);
  const bool negative = a.negative != b.negative;
  if (b.kind == kZero && a.kind == kFinite) {
    Raise(kZeroDivide);  // and no denormal flag for a denormal dividend
    return SoftExtended(Infinity(negative));
  }
  RaiseDenormal(a, b);
  if (a.kind == kInfinity) return SoftExtended(b.kind == kInfinity ? InvalidResult() : Infinity(negative));
  if (b.kind == kInfinity) return SoftExtended(Zero(negative));
  if (b.kind == kZero) return SoftExtended(InvalidResult());  // 0 / 0
  if (a.kind == kZero) return SoftExtended(Zero(negative));
  // Both significands lie in [2^63, 2^64), so the quotient of a * 2^66 by b has 66 or 67 bits:
  // two below any rounding position, and the remainder tells whether anything lies beyond. It is
  // formed as 1 or 0, then 64 bits from a division whose quotient fits in 64 bits (the fast kind),
  // then two bits by subtraction.
  const std::uint64_t divisor = b.significand;
  const std::uint64_t leading = a.significand >= divisor;
  const std::uint64_t partial = a.significand - (leading ? divisor : 0);  // below the divisor
  const auto middle = static_cast<std::uint64_t>((Wide{partial} << 64) / divisor);
  Wide remainder = Wide{static_cast<std::uint64_t>(0 - middle * divisor)} << 2;  // the low 64 bits suffice
  std::uint64_t last = 0;
  for (; remainder >= divisor; remainder -= divisor) ++last;
  const Wide quotient = (((Wide{leading} << 64) | middle) << 2) | last;
  return SoftExtended(RoundArithmetic(negative, quotient, a.scale - b.scale - 66, remainder != 0));
}

SoftExtended::Order SoftExtended::Compare(SoftExtended aValue, SoftExtended bValue) {
  // Zeros and normals, by far the most common operands, order by their fields as they are.
  if (IsZeroOrNormal(aValue.bits_) && IsZeroOrNormal(bValue.bits_)) {
    const Wide aMagnitude =
        Wide{static_cast<std::uint64_t>(aValue.bits_.signAndExponent & 0x7FFF)} << 64 | aValue.bits_.significand;
    const Wide bMagnitude =
        Wide{static_cast<std::uint64_t>(bValue.bits_.signAndExponent & 0x7FFF)} << 64 | bValue.bits_.significand;
    const bool aNegative = (aValue.bits_.signAndExponent & 0x8000) && aMagnitude != 0;
    const bool bNegative = (bValue.bits_.signAndExponent & 0x8000) && bMagnitude != 0;
    if (aNegative != bNegative) return aNegative ? kLess : kGreater;
    if (aMagnitude == bMagnitude) return kEqual;
    return (aMagnitude < bMagnitude) != aNegative ? kLess : kGreater;
  }
  const Operand a = Unpack(aValue.bits_), b = Unpack(bValue.bits_);
  if (a.kind == kUnsupported || b.kind == kUnsupported || a.kind == kSignallingNaN || b.kind == kSignallingNaN) {
    Raise(kInvalid);
    return kUnordered;
  }
  if (IsNaN(a) || IsNaN(b)) return kUnordered;
  if (a.denormal || b.denormal) Raise(kDenormal);
  if (a.kind == kZero && b.kind == kZero) return kEqual;
  // Magnitudes in order: zero, finite by scale then significand, infinity.
  auto magnitudeLess = [](const Operand& x, const Operand& y) {
    if (x.kind != y.kind) return x.kind == kZero || (x.kind == kFinite && y.kind == kInfinity);
    if (x.kind != kFinite) return false;
    return x.scale != y.scale ? x.scale < y.scale : x.significand < y.significand;
  };
  const bool aNegative = a.negative && a.kind != kZero;
  const bool bNegative = b.negative && b.kind != kZero;
  if (aNegative != bNegative) return aNegative ? kLess : kGreater;
  if (magnitudeLess(a, b)) return aNegative ? kGreater : kLess;
  if (magnitudeLess(b, a)) return aNegative ? kLess : kGreater;
  return kEqual;
}
