/*
 * Orders 1-based indices with a quadratic exchange scan, leaving the values where they are.
 */
#include "hydro/readers/index_sort.hpp"

#include <stdexcept>
#include <utility>

namespace talvex {

void INDEX_SORT(std::span<const float> values, std::span<int> index, std::optional<int> order) {
    const std::size_t n = values.size();
    if (n == 0) return;
    if (index.size() < n) throw std::invalid_argument("INDEX_SORT: index shorter than the value list");
    for (std::size_t i = 0; i < n; ++i) index[i] = static_cast<int>(i + 1);
    const bool ascending = !order || *order > 0;
    constexpr float kHuge = 3.4028235e38f;
    for (std::size_t i = 0; i < n; ++i) {
        // Each pass brings the index of the smallest (or largest) remaining value to position i,
        // swapping whenever a better value is met; e.g. values 3, 1, 2 ascend as index 2, 3, 1.
        float best = ascending ? kHuge : -kHuge;
        for (std::size_t j = i; j < n; ++j) {
            const float v = values[static_cast<std::size_t>(index[j] - 1)];
            if (ascending ? v < best : v > best) {
                std::swap(index[i], index[j]);
                best = v;
            }
        }
    }
}

}  // namespace talvex
