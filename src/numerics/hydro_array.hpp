// A resizable table of the vessel's hydrodynamic data: 1-based in every
// dimension, stored column by column (first index fastest), with its own
// extents.  An unallocated table has rank 0 and no elements.  Every access
// that may write (allocation, release, non-const element or data access)
// drops the table's change stamp; change_stamp() then draws a new one, so a
// result formed from the table can tell whether it may still be used.  The
// elements lie in a zeroed block (zeroed_pages.hpp): a large table costs
// memory only where it is written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>

#include "numerics/zeroed_pages.hpp"
#include "numerics/change_stamp.hpp"

namespace talvex {

template <class T>
class HydroArray {
public:
    static constexpr int MAX_RANK = 4;

    bool allocated() const { return rank_ > 0; }
    int rank() const { return rank_; }
    // Extent of dimension dim (1-based); 0 when unallocated or dim is beyond the rank.
    int extent(int dim) const { return (dim >= 1 && dim <= rank_) ? ext_[dim - 1] : 0; }
    std::size_t size() const { return data_.size(); }
    T* data() {
        stamp_ = 0;
        return data_.data();
    }
    const T* data() const { return data_.data(); }

    // Drops the old contents and allocates the given extents, zero-filled.
    void allocate(std::initializer_list<int> extents) {
        if (extents.size() == 0 || extents.size() > MAX_RANK) throw std::invalid_argument("HydroArray rank");
        std::size_t n = 1;
        int r = 0;
        for (int e : extents) {
            if (e < 0) throw std::invalid_argument("HydroArray extent");
            ext_[r++] = e;
            n *= static_cast<std::size_t>(e);
        }
        for (int i = r; i < MAX_RANK; ++i) ext_[i] = 1;
        rank_ = r;
        stamp_ = 0;
        data_.assign_zeros(n);
    }
    void deallocate() {
        stamp_ = 0;
        rank_ = 0;
        ext_.fill(0);
        data_.clear();
    }

    // Element access, 1-based; an index outside the extents throws.
    T& operator()(int i, int j = 1, int k = 1, int l = 1) {
        stamp_ = 0;
        return data_[offset(i, j, k, l)];
    }
    const T& operator()(int i, int j = 1, int k = 1, int l = 1) const { return data_[offset(i, j, k, l)]; }

    // The stamp of the present contents: unchanged as long as nothing may
    // have written the table, never the same for different contents.
    std::uint64_t change_stamp() const {
        if (stamp_ == 0) stamp_ = next_change_stamp();
        return stamp_;
    }

private:
    std::size_t offset(int i, int j, int k, int l) const {
        const int idx[MAX_RANK] = {i, j, k, l};
        std::size_t off = 0, stride = 1;
        for (int d = 0; d < MAX_RANK; ++d) {
            const int e = d < rank_ ? ext_[d] : 1;
            if (idx[d] < 1 || idx[d] > e) throw std::out_of_range("HydroArray index");
            off += static_cast<std::size_t>(idx[d] - 1) * stride;
            stride *= static_cast<std::size_t>(e);
        }
        return off;
    }

    int rank_ = 0;
    std::array<int, MAX_RANK> ext_{};
    ZeroedArray<T> data_;
    mutable std::uint64_t stamp_ = 0;  // 0: written since the last stamp was drawn
};

}  // namespace talvex
