#include "FloatDigits.h"

#include "FixedFraction.h"

namespace {

struct KindTable {
  int fullWidth;
  int minimumWidth;
  int exponentLength;  // "E", the sign and the digits: at least exponentLength - 2 digits
  int budget;          // fullWidth - exponentLength - 2
  Extended tolerance;
  Extended oneMinusTolerance;    // 1 - c, rounded to extended
  Extended tenthMinusTolerance;  // 0.1 - c, rounded to extended
};

// The tolerances are the extended values nearest to the decimal numbers of the table above, given
// by their fields so that no compiler rounds a literal. The single one is NOT 2^-23: it lies about
// seven parts in a trillion below it, and that is what decides the leading zero of 9999999.
const Extended kSingleTolerance = ExtendedFromBits({0x3FE7, 0xFFFFFFFFF8CB535A});    // 1.1920928955E-7
const Extended kDoubleTolerance = ExtendedFromBits({0x3FCB, 0x800000000C4D485B});    // 2.2204460493E-16
const Extended kExtendedTolerance = ExtendedFromBits({0x3FC0, 0x800000000759A1CE});  // 1.0842021725E-19
// The extended value nearest to 0.1 (just above it).
const Extended kOneTenth = ExtendedFromBits({0x3FFB, 0xCCCCCCCCCCCCCCCD});

KindTable MakeKind(int fullWidth, int minimumWidth, int exponentLength, Extended tolerance) {
  return {fullWidth, minimumWidth,  exponentLength,       fullWidth - exponentLength - 2,
          tolerance, 1 - tolerance, kOneTenth - tolerance};
}

const KindTable kKinds[] = {
    MakeKind(16, 8, 4, kSingleTolerance),
    MakeKind(22, 9, 5, kDoubleTolerance),
    MakeKind(25, 10, 6, kExtendedTolerance),
};

constexpr int kRingSlots = 18;
constexpr int kLargestFixedExponent = 35;
constexpr int kLongestZeroRun = 40;  // the filler of zeros is 40 long: no longer run is inserted
constexpr int kMostDigits = 17;      // the largest budget

// Half a unit of the n-th decimal, 0.5 / 10^n, where 10^n is formed by n multiplications by ten
// (each exact up to 10^27). Built once: the same roundings the per-call steps would make.
struct HalfUnits {
  Extended of[kMostDigits + 1];
  HalfUnits() {
    Extended power = 1;
    for (int n = 0; n <= kMostDigits; ++n) {
      of[n] = 0.5 / power;
      power *= 10;
    }
  }
};
const HalfUnits kHalfUnits;

// v rounded toward zero, exactly, never touching the control word. Both forms add a number M that
// gives the sum unit spacing ([2^63, 2^64) has it), so the sum minus M is an integer next to the
// addend, and then correct. They need the 64-bit significand of the environment.
const Extended kTwoTo63 = ExtendedFromBits({0x403E, 0x8000000000000000});
const Extended kThreeTimesTwoTo62 = ExtendedFromBits({0x403E, 0xC000000000000000});
const Extended kTwoTo62 = ExtendedFromBits({0x403D, 0x8000000000000000});

// For 0 <= v < 2^62. v - 0.5 lies in [-0.5, 2^62) (exact from v = 0.5 on; below, it may round,
// which only moves the result within the reach of the corrections), so with M = 3 * 2^62 the sum
// stays in [2^63, 2^64), and under rounding to nearest the result is v - 0.5 rounded: the floor
// of v, except for a whole v with an odd predecessor, where the tie went down.
// The two corrections catch that and the other rounding modes; under the environment's mode they
// are almost never taken, so they stay predicted (rounding v itself and stepping down branches the
// wrong way half the time).
Extended TruncBelow2To62(Extended v) {
  Extended whole = ((v - 0.5) + kThreeTimesTwoTo62) - kThreeTimesTwoTo62;
  if (whole > v) whole -= 1;
  if (v - whole >= 1) whole += 1;
  return whole;
}

// For v >= 0, as every working value is (x is the absolute value).
Extended Trunc(Extended v) {
  if (!(v < kTwoTo63)) return v;  // already whole (or not a number)
  if (v < kTwoTo62) return TruncBelow2To62(v);
  Extended whole = (v + kTwoTo63) - kTwoTo63;  // M = 2^63: the sum lies in [2^63, 2^64)
  if (whole > v) whole -= 1;
  return whole;
}

Extended Frac(Extended v) { return v - Trunc(v); }

// Below this the fraction loop writes only zeros (see FractionDigits).
const Extended kTwoToMinus60 = ExtendedFromBits({0x3FC3, 0x8000000000000000});

// Adds one to the digit at index i and lets the carry run to the left. The guard digit T[2] is "0"
// whenever a carry can reach it, so the ripple ends there at the latest.
void RoundStr(ShortText& text, int i) {
  for (;;) {
    if (++text[i] <= '9') return;
    text[i] = '0';
    --i;
  }
}

// The working state of one call: the text, where the last digit went, the decimal exponent of the
// first significant digit and the digits still to be written (-1: the integer part used them all).
class DigitWriter {
 public:
  DigitWriter(ShortText& text, const KindTable& kind, int budget) : kind_(kind), text_(text), n_(budget) {
    text_.Append(" 0");  // the sign slot and the guard digit
  }

  // Emits the integer digits of x, most significant first, from the ring of x, x/10, x/100, ...
  void GetIntPart(Extended x);
  // Emits the fraction digits of x (its integer part already written) and rounds.
  void FractionDigits(Extended x, int decimals, TFloatValue kind);

  int Exponent() const { return e_; }
  void RaiseExponent() { ++e_; }

 private:
  // A digit of 10 writes 0 and carries into the digit before it. (At most 17 digits follow the
  // sign slot and the guard, so the text is far from its capacity here.)
  void Emit(std::int32_t digit) {
    ++p_;
    if (digit <= 9) {
      text_.PushBack(static_cast<char>('0' + digit));
      return;
    }
    text_.PushBack(static_cast<char>('0' + digit - 10));
    RoundStr(text_, p_ - 1);
  }

  const KindTable& kind_;
  ShortText& text_;
  int p_ = 2;
  int e_ = 0;
  int n_;
};

// The ring keeps trunc(v) of each value v = x, x/10, x/100, ... as an integer. That gives the very
// digits of the extended steps, trunc(v - trunc(v') * 10) with v' = v/10 rounded, because every slot
// that is read holds a v below 2^63 (see the ring loop), and there:
//   - trunc(v') * 10 is an integer below 2^64, so the product is exact;
//   - it is at most v: v' exceeds v/10 by at most half a unit of v', a sixteenth of a unit of v,
//     so trunc(v') * 10 <= v + 5/8 unit of v, and both are multiples of v's unit (at most 1);
//   - so v - trunc(v') * 10 is exact (a multiple of v's unit, between 0 and v), and its trunc is
//     trunc(v) - trunc(v') * 10.
// Whole numbers and integer products then take the place of the slow 80-bit stores and loads.
void DigitWriter::GetIntPart(Extended x) {
  std::int64_t wholes[kRingSlots + 1];  // slots 1 to 18
  Extended v = x;
  int count = 0, slot = 0;
  bool wrapped = false;
  // A value in (1 - c, 1) still counts as one more integer digit: that is the leading zero.
  while (v > kind_.oneMinusTolerance) {
    ++slot;
    ++count;
    if (slot > kRingSlots) {
      slot = 1;
      wrapped = true;
    }
    // The last value stored lies below 10, so the 18 slots that are read hold values below 10^18.
    // A value of 2^63 or more is always overwritten 18 values later (the eighteenth tenth of it
    // still exceeds 1), so it needs no integer: 0 stands in and no invalid flag is raised.
    wholes[slot] = v < kTwoTo63 ? TruncToInt64(v) : 0;
    v = v / 10;
  }
  if (count == 0) return;
  const int stop = slot + 1 > kRingSlots ? 1 : slot + 1;
  std::int64_t acc = 0;
  e_ = count - 1;
  for (;;) {
    if (n_ > 0) {
      --n_;
      Emit(static_cast<std::int32_t>(wholes[slot] - acc));
    }
    acc = wholes[slot] * 10;
    if (--slot == 0) slot = kRingSlots;
    if ((wrapped && slot == stop) || (!wrapped && slot == kRingSlots) || n_ == 0) break;
  }
  if (!wrapped && slot == kRingSlots) return;
  // The budget ran out inside the integer part: no fraction digits, and the first digit not
  // written rounds the last one.
  n_ = -1;
  if (wholes[slot] - acc >= 5) RoundStr(text_, p_);
}

void DigitWriter::FractionDigits(Extended x, int decimals, TFloatValue kind) {
  if (x > kind_.oneMinusTolerance) x = Frac(x);
  if (decimals >= 0 && n_ > decimals) n_ = decimals;
  // Leading zeros of a pure fraction. A fraction in [0.1 - c, 0.1) stops one step early, so its
  // first digit comes out as 0.
  if (p_ == 2 && x != 0) {
    while (x < kind_.tenthMinusTolerance) {
      x = x * 10;
      --e_;
      if (decimals >= 0) --n_;
    }
    --e_;
  }
  if (n_ < 0) return;
  const Extended half = kHalfUnits.of[n_];
  // Doubles and extendeds are nudged up by their tolerance so that a value just below a decimal
  // tie still rounds up; singles are not (0.125f to two decimals gives 0.12).
  if (kind != fvSingle) x = x + x * kind_.tolerance;
  if (x >= half) x = x + half;
  // x lay below 1 and gained at most c and a half, so it is below 2: trunc(x) = 1 is x >= 1, and
  // frac(x) is then x - 1, exactly.
  if (x >= 1) {
    RoundStr(text_, p_);
    x = x - 1;
  }
  // Here 0 <= x < 1. Each step is x := (x > 1 ? frac(x) : x) * 10, so from 2^-60 on a nonzero value
  // stays at least 2^-60: from x <= 1 it grows tenfold, and the fraction of an x > 1 is a multiple
  // of its unit, 2^-63 or more. Below 2^-60 (or not a number, or an unnormal) every digit is 0:
  // within 17 steps x grows below 2^-60 * 10^17 * (1 + 2^-64)^17 < 0.09, so it never exceeds 1 and
  // truncates to 0.
  if (!(x >= kTwoToMinus60)) {
    for (int i = 0; i < n_; ++i) Emit(0);
    return;
  }
  Fixed fixed = ToFixed(x);
  for (int i = 0; i < n_; ++i) {
    if (fixed > kFixedOne) fixed &= kFixedOne - 1;  // frac; x = 1 itself becomes 10, a carry
    fixed = TimesTenRounded(fixed);
    Emit(static_cast<std::int32_t>(fixed >> kFixedFractionBits));
  }
}

// Inserts count zeros, never more than the filler holds.
void InsertZeros(ShortText& text, int index, int count) {
  text.InsertFill(index, std::min(count, kLongestZeroRun), '0');
}

void FixedNotation(ShortText& text, int e, int decimals, bool negative) {
  int q = 3;  // the index right after the first digit
  if (!negative) {
    text.Delete(1, 1);
    q = 2;
  }
  if (e < 0) {
    InsertZeros(text, q - 1, -e);  // the first of them is the integer digit 0
    text.Insert(q, ".");
  } else {
    if (e + q + decimals - 1 > text.Length()) InsertZeros(text, text.Length() + 1, e + q + decimals - text.Length());
    text.Insert(e + q, ".");
  }
  const int point = text.Find('.');
  text.Truncate(decimals > 0 ? point + decimals : point - 1);
}

void ExponentNotation(ShortText& text, int e, int exponentLength) {
  text.Insert(3, ".");
  char digits[12];
  int count = 0;
  for (unsigned magnitude = static_cast<unsigned>(e < 0 ? -e : e); magnitude > 0 || count == 0; magnitude /= 10)
    digits[count++] = static_cast<char>('0' + magnitude % 10);
  text.Append(e < 0 ? "E-" : "E+");
  text.AppendFill(exponentLength - 2 - count, '0');
  while (count > 0) text.Append(std::string_view(&digits[--count], 1));
}

}  // namespace

ShortText FloatToFieldText(std::int32_t width, std::int32_t decimals, Extended value, TFloatValue kind) {
  const KindTable& table = kKinds[kind];
  const ExtendedBits bits = BitsOfExtended(value);
  ShortText result;
  if ((bits.signAndExponent & 0x7FFF) == 0x7FFF) {
    // Infinities have nothing below the explicit integer bit; everything else is not a number.
    if ((bits.significand & 0x7FFFFFFFFFFFFFFF) == 0)
      result = ShortText(bits.signAndExponent & 0x8000 ? "-Inf" : "+Inf");
    else
      result = ShortText("Nan");
  } else {
    const bool negative = bits.signAndExponent & 0x8000;  // negative zero included
    const Extended x = ExtendedFromBits({static_cast<std::uint16_t>(bits.signAndExponent & 0x7FFF), bits.significand});
    int budget = table.budget;
    decimals = std::min(decimals, budget);
    if (decimals < 0) {
      if (width >= 0 && width < table.minimumWidth) width = table.minimumWidth;
      if (width > 0 && width < table.fullWidth) budget = width - table.exponentLength - 2;
    }
    DigitWriter writer(result, table, budget);
    writer.GetIntPart(x);
    writer.FractionDigits(x, decimals, kind);
    if (result[2] == '0')
      result.Delete(2, 1);
    else
      writer.RaiseExponent();  // a carry reached the guard digit
    if (negative) result[1] = '-';
    if (decimals < 0 || writer.Exponent() > kLargestFixedExponent)
      ExponentNotation(result, writer.Exponent(), table.exponentLength);
    else
      FixedNotation(result, writer.Exponent(), decimals, negative);
  }
  if (result.Length() < width) result.InsertFill(1, width - result.Length(), ' ');
  return result;
}

std::string FloatToFieldStr(std::int32_t width, std::int32_t decimals, Extended value, TFloatValue kind) {
  return FloatToFieldText(width, decimals, value, kind).ToString();
}
