/*
 * Exact arithmetic on natural numbers held as 32-bit limbs, with zero as the empty vector.
 * Operations that can leave zero limbs at the top finish with Trim, because BitLength, the
 * ordering and the defaulted equality take the number of limbs as a measure of the value. DivMod
 * grows its remainder in place with ShiftInBit and Subtract, and Gcd repeats DivMod. DecimalText
 * divides a copy of the limbs, so the number itself stays unchanged.
 */
#include "BigNatural.h"

#include <algorithm>
#include <bit>

// Zero never enters the loop and so gets no limbs; 2^32 becomes the limbs {0, 1}.
BigNatural::BigNatural(std::uint64_t value) {
  for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
}

void BigNatural::Trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

int BigNatural::BitLength() const {
  if (limbs_.empty()) return 0;
  // Limbs below the top one count in full: 2^40 is {0, 256}, which gives 32 + 9 = 41.
  return static_cast<int>(32 * (limbs_.size() - 1)) + std::bit_width(limbs_.back());
}

std::uint64_t BigNatural::Low64() const {
  std::uint64_t low = limbs_.empty() ? 0 : limbs_[0];
  if (limbs_.size() > 1) low |= static_cast<std::uint64_t>(limbs_[1]) << 32;
  return low;
}

// bits must not be negative. {0x80000001} shifted by 4 gives {0x10, 8}: the bits pushed out of one
// limb enter the next.
BigNatural BigNatural::ShiftedLeft(int bits) const {
  if (IsZero()) return {};
  BigNatural result;
  result.limbs_.assign(static_cast<std::size_t>(bits / 32), 0);
  const int within = bits % 32;
  std::uint32_t carry = 0;
  for (const std::uint32_t limb : limbs_) {
    // A multiple of 32 needs its own case, since shifting a 32-bit limb right by 32 - 0 is
    // undefined.
    result.limbs_.push_back(within == 0 ? limb : (limb << within) | carry);
    carry = within == 0 ? 0 : limb >> (32 - within);
  }
  result.limbs_.push_back(carry);
  result.Trim();
  return result;
}

BigNatural BigNatural::ShiftedRight(int bits) const {
  const std::size_t whole = static_cast<std::size_t>(bits / 32);
  if (whole >= limbs_.size()) return {};
  const int within = bits % 32;
  BigNatural result;
  for (std::size_t i = whole; i < limbs_.size(); ++i) {
    // Joining the next higher limb lets one shift bring its low bits down; in 64 bits a shift by 0
    // needs no special case.
    const std::uint64_t pair =
        limbs_[i] | (i + 1 < limbs_.size() ? static_cast<std::uint64_t>(limbs_[i + 1]) << 32 : 0);
    result.limbs_.push_back(static_cast<std::uint32_t>(pair >> within));
  }
  result.Trim();
  return result;
}

BigNatural operator+(const BigNatural& a, const BigNatural& b) {
  BigNatural sum;
  std::uint64_t carry = 0;
  // A carry left after the longer number adds one more limb: {0xFFFFFFFF} + {1} gives {0, 1}. The
  // top limb is never zero, so no Trim is needed.
  for (std::size_t i = 0; i < std::max(a.limbs_.size(), b.limbs_.size()) || carry != 0; ++i) {
    carry +=
        (i < a.limbs_.size() ? a.limbs_[i] : 0) + static_cast<std::uint64_t>(i < b.limbs_.size() ? b.limbs_[i] : 0);
    sum.limbs_.push_back(static_cast<std::uint32_t>(carry));
    carry >>= 32;
  }
  return sum;
}

void BigNatural::Subtract(const BigNatural& b) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    const std::int64_t limb = static_cast<std::int64_t>(limbs_[i]) - borrow -
                              static_cast<std::int64_t>(i < b.limbs_.size() ? b.limbs_[i] : 0);
    borrow = limb < 0 ? 1 : 0;
    // Adding 2^32 back makes a negative limb fit: {0, 1} - {1} stores 0xFFFFFFFF and borrows 1,
    // the upper limb becomes 0 and Trim drops it. The last borrow is discarded, which is right
    // only while b is not greater.
    limbs_[i] = static_cast<std::uint32_t>(limb + (borrow << 32));
  }
  Trim();
}

void BigNatural::ShiftInBit(bool bit) {
  std::uint32_t carry = bit ? 1 : 0;
  for (std::uint32_t& limb : limbs_) {
    const std::uint32_t out = limb >> 31;
    limb = (limb << 1) | carry;
    carry = out;
  }
  // Zero has no limbs to shift, so its first 1 bit arrives here, while a 0 bit leaves it empty.
  if (carry != 0) limbs_.push_back(carry);
}

BigNatural operator-(const BigNatural& a, const BigNatural& b) {
  BigNatural difference = a;
  difference.Subtract(b);
  return difference;
}

BigNatural operator*(const BigNatural& a, const BigNatural& b) {
  if (a.IsZero() || b.IsZero()) return {};
  BigNatural product;
  product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
  for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
      // At most (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1: never overflows.
      carry += static_cast<std::uint64_t>(a.limbs_[i]) * b.limbs_[j] + product.limbs_[i + j];
      product.limbs_[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    // Earlier rows ended one limb lower, so this limb is still 0 and can be assigned rather than
    // added to.
    product.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
  }
  product.Trim();
  return product;
}

std::strong_ordering operator<=>(const BigNatural& a, const BigNatural& b) {
  // With no zero limb at the top, more limbs means a greater number.
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
  for (std::size_t i = a.limbs_.size(); i-- > 0;)
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
  return std::strong_ordering::equal;
}

BigNatural::QuotientAndRemainder BigNatural::DivMod(const BigNatural& dividend, const BigNatural& divisor) {
  QuotientAndRemainder result;
  BigNatural& quotient = result.quotient;
  BigNatural& remainder = result.remainder;
  quotient.limbs_.assign(dividend.limbs_.size(), 0);
  if (divisor.limbs_.size() == 1) {
    // Limb by limb from the top: the remainder stays below the divisor, so each step's 64-bit
    // dividend gives a quotient limb that fits in 32 bits.
    const std::uint64_t small = divisor.limbs_[0];
    std::uint64_t rest = 0;
    for (std::size_t i = dividend.limbs_.size(); i-- > 0;) {
      const std::uint64_t current = (rest << 32) | dividend.limbs_[i];
      quotient.limbs_[i] = static_cast<std::uint32_t>(current / small);
      rest = current % small;
    }
    remainder = BigNatural(rest);
  } else {
    // Binary long division, one quotient bit a step, worked in place.
    for (int bit = dividend.BitLength() - 1; bit >= 0; --bit) {
      const auto limb = static_cast<std::size_t>(bit / 32);
      remainder.ShiftInBit((dividend.limbs_[limb] >> (bit % 32)) & 1);
      // The remainder was below the divisor before the shift, so now it is below twice the divisor
      // and one subtraction is enough.
      if (remainder >= divisor) {
        remainder.Subtract(divisor);
        quotient.limbs_[limb] |= std::uint32_t{1} << (bit % 32);
      }
    }
  }
  quotient.Trim();
  return result;
}

// Euclid's algorithm, in either argument order: (12, 18) becomes (18, 12), (12, 6), (6, 0) and
// gives 6. If b is zero, a comes back as it is.
BigNatural BigNatural::Gcd(BigNatural a, BigNatural b) {
  while (!b.IsZero()) {
    BigNatural remainder = DivMod(a, b).remainder;
    a = std::move(b);
    b = std::move(remainder);
  }
  return a;
}

std::string BigNatural::DecimalText() const {
  if (IsZero()) return "0";
  // Nine digits at a time: divide the limbs by 10^9 from the top down.
  std::string digits;
  std::vector<std::uint32_t> rest = limbs_;
  while (!rest.empty()) {
    std::uint64_t remainder = 0;
    for (std::size_t i = rest.size(); i-- > 0;) {
      const std::uint64_t current = (remainder << 32) | rest[i];
      rest[i] = static_cast<std::uint32_t>(current / 1000000000);
      remainder = current % 1000000000;
    }
    while (!rest.empty() && rest.back() == 0) rest.pop_back();
    // While higher limbs remain, all nine digits are written, zeros included; the last group stops
    // after its highest nonzero digit. 1000000005 gives 5 and eight zeros, then 1, and the
    // reversal puts them in order.
    for (int i = 0; i < 9 && (remainder != 0 || !rest.empty()); ++i, remainder /= 10)
      digits.push_back(static_cast<char>('0' + remainder % 10));
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}
