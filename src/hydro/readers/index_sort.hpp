// Index vector that orders a list of single-precision values without moving
// them, used by the importers to order direction lists.
#pragma once

#include <optional>
#include <span>

namespace talvex {

// Fills index(1..n) with 1..n and then orders it by repeated exchange so that
// values(index(1)), values(index(2)), ... ascend (order absent or > 0) or
// descend (order <= 0).  The entries of index are 1-based positions in
// values; index must hold at least values.size() entries.  Of equal values
// the one met first in the scan for a position takes it, and the former
// occupant moves away, so ties need not keep their order.  An empty list
// leaves index untouched.
void INDEX_SORT(std::span<const float> values, std::span<int> index, std::optional<int> order = std::nullopt);

}  // namespace talvex
