/*
 * Sorts positions instead of items: `before` compares two positions through `context`, and `order`
 * ends up listing 0 to count - 1 in sorted order, equal items by ascending position.
 */
#include "platform/core/StableOrder.h"

namespace eng {

void StableOrder(size_t count, bool (*before)(const void* context, size_t a, size_t b), const void* context,
                 std::vector<uint32_t>& order) {
  order.resize(count);
  for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint32_t>(i);
  // Short runs by insertion, which the game's lists mostly are whole.
  constexpr size_t kRun = 16;
  for (size_t start = 0; start < count; start += kRun) {
    const size_t end = start + kRun < count ? start + kRun : count;
    for (size_t i = start + 1; i < end; ++i) {
      const uint32_t v = order[i];
      size_t j = i;
      // Stops at the first entry that `v` doesn't strictly precede, so `before` must return false
      // for equal items or ties would change places.
      for (; j > start && before(context, v, order[j - 1]); --j) order[j] = order[j - 1];
      order[j] = v;
    }
  }
  if (count <= kRun) return;
  // Then runs merged pairwise, the left one winning ties.
  std::vector<uint32_t> other(count);
  for (size_t width = kRun; width < count; width *= 2) {
    for (size_t lo = 0; lo < count; lo += 2 * width) {
      // With 40 items, the first pass copies 32-40 unpaired, since mid and hi both clamp to 40;
      // the second merges it with 0-32.
      const size_t mid = lo + width < count ? lo + width : count;
      const size_t hi = lo + 2 * width < count ? lo + 2 * width : count;
      size_t a = lo, b = mid, out = lo;
      while (a < mid && b < hi) other[out++] = before(context, order[b], order[a]) ? order[b++] : order[a++];
      while (a < mid) other[out++] = order[a++];
      while (b < hi) other[out++] = order[b++];
    }
    // Each pass fills all of `other`, so after the swap `order` holds the latest result, however
    // many passes run.
    order.swap(other);
  }
}

}  // namespace eng
