/*
 * Does exact whole-number arithmetic on 32-bit words: building a number digit by digit, scaling it
 * by powers of ten and two, and dividing. Zero is an empty vector and the top word is otherwise
 * nonzero; bits() and atLeast() count on this, so the steps that can shrink a number end in
 * trim().
 */
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// An unsigned whole number of any size, least significant word first.
struct BigWhole {
  std::vector<uint32_t> w;

  void trim() {
    while (!w.empty() && w.back() == 0) w.pop_back();
  }
  void mulAdd(uint32_t m, uint32_t add) {
    uint64_t carry = add;
    for (uint32_t& x : w) {
      // Cannot overflow: (2^32 - 1)^2 + (2^32 - 1) is below 2^64. On an empty number the loop is
      // skipped and `add` becomes the first word.
      const uint64_t t = uint64_t(x) * m + carry;
      x = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) w.push_back(static_cast<uint32_t>(carry));
  }
  void mulTen(int times) {
    for (; times >= 9; times -= 9) mulAdd(1000000000u, 0);
    static constexpr uint32_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    if (times > 0) mulAdd(kTens[times], 0);
  }
  int bits() const {
    if (w.empty()) return 0;
    int b = 32 * static_cast<int>(w.size() - 1);
    for (uint32_t top = w.back(); top; top >>= 1) ++b;
    return b;
  }
  void shiftLeft(int n) {
    if (w.empty() || n <= 0) return;
    const size_t words = static_cast<size_t>(n / 32);
    const int rest = n % 32;
    // Skipped for whole words, since shifting a 32-bit value right by 32 is undefined. A shift by
    // 37 moves 5 bits, then inserts one zero word.
    if (rest) {
      uint32_t carry = 0;
      for (uint32_t& x : w) {
        const uint32_t next = x >> (32 - rest);
        x = (x << rest) | carry;
        carry = next;
      }
      if (carry) w.push_back(carry);
    }
    w.insert(w.begin(), words, 0u);
  }
  void shiftRightOne() {
    for (size_t i = 0; i < w.size(); ++i) w[i] = (w[i] >> 1) | (i + 1 < w.size() ? w[i + 1] << 31 : 0u);
    trim();
  }
  bool atLeast(const BigWhole& o) const {
    if (w.size() != o.w.size()) return w.size() > o.w.size();
    for (size_t i = w.size(); i-- > 0;)
      if (w[i] != o.w[i]) return w[i] > o.w[i];
    return true;
  }
  // The quotient of *this by `divisor`, known to be below 2^64; *this keeps
  // the rest.
  uint64_t divide(BigWhole divisor) {
    // Long division in binary, from divisor · 2^63 down to the divisor itself: 13 by 5 subtracts
    // 10 at bit 1, leaving quotient 2 and rest 3.
    divisor.shiftLeft(63);
    uint64_t q = 0;
    for (int i = 63; i >= 0; --i) {
      if (atLeast(divisor)) {
        subtract(divisor);
        q |= uint64_t(1) << i;
      }
      divisor.shiftRightOne();
    }
    return q;
  }
  void subtract(const BigWhole& o) {  // *this >= o
    int64_t borrow = 0;
    for (size_t i = 0; i < w.size(); ++i) {
      int64_t t = int64_t(w[i]) - borrow - (i < o.w.size() ? int64_t(o.w[i]) : 0);
      // A negative difference borrows 2^32 from the next word: 0 - 1 stores 4294967295 and carries
      // a borrow of 1.
      borrow = t < 0;
      w[i] = static_cast<uint32_t>(t + (borrow << 32));
    }
    trim();
  }
};

}  // namespace eng
