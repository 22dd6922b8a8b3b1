// Change stamps: values drawn from one sequence for the whole process that
// never repeats a value.  A table that is written takes a new stamp, so a
// result formed from the table can be kept as long as the stamp it was
// formed with is still the table's: not even a table reset and refilled at
// the same address can be taken for the one the result was formed from.
// 0 is never drawn; it stands for "changed, no stamp taken yet" (or
// "unknown"), which a cache must treat as changed.
#pragma once

#include <atomic>
#include <cstdint>

namespace talvex {

inline std::uint64_t next_change_stamp() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace talvex
