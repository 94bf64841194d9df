#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace eng {

// A stable sort whose merging is compiled once for every kind of element:
// each call only instantiates the small shim that compares two elements by
// their places and the moves that put them in order. The result is the one
// order any stable sort gives: equal elements keep their order.

// Places 0 … count-1 in stable sorted order, where before(context, a, b)
// tells that the element at place a goes before the one at place b.
void StableOrder(size_t count, bool (*before)(const void* context, size_t a, size_t b), const void* context,
                 std::vector<uint32_t>& order);

template <class It, class Less>
void StableSort(It first, It last, Less less) {
  using Value = typename std::iterator_traits<It>::value_type;
  const size_t count = static_cast<size_t>(last - first);
  if (count < 2) return;
  struct Context {
    It first;
    Less* less;
  } context{first, &less};
  std::vector<uint32_t> order;
  StableOrder(
      count,
      [](const void* c, size_t a, size_t b) {
        const Context& k = *static_cast<const Context*>(c);
        return static_cast<bool>(
            (*k.less)(k.first[static_cast<std::ptrdiff_t>(a)], k.first[static_cast<std::ptrdiff_t>(b)]));
      },
      &context, order);
  std::vector<Value> sorted;
  sorted.reserve(count);
  for (const uint32_t i : order) sorted.push_back(std::move(first[static_cast<std::ptrdiff_t>(i)]));
  for (size_t i = 0; i < count; ++i) first[static_cast<std::ptrdiff_t>(i)] = std::move(sorted[i]);
}

}  // namespace eng
