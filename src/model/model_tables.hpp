// Fixed-size, 1-based tables of the model store.
//
// The model keeps its data in fixed tables that live for the whole run.
// Every table is addressed from 1, as the rest of the program counts lines,
// characteristics, segment slots and buoys.  A field table stores its data
// column-wise: all entries of one field lie next to each other, so that one
// field of all lines (or characteristics, slots, buoys) can be handed to a
// routine as one vector.
//
// An index outside a table is a programming fault, not an input error (the
// readers refuse bad input before they store anything).  It is caught here
// and thrown as std::out_of_range, so that it can never write past a table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace talvex {

[[noreturn]] void model_index_fault(const char* what, int index, int limit);

inline void model_check_index(const char* what, int index, int limit) {
    if (index < 1 || index > limit) model_index_fault(what, index, limit);
}

// A 1-based vector of N entries.
template <class T, int N>
struct Vec1 {
    std::array<T, N> data{};

    T& operator()(int i) {
        model_check_index("vector", i, N);
        return data[static_cast<std::size_t>(i - 1)];
    }
    const T& operator()(int i) const {
        model_check_index("vector", i, N);
        return data[static_cast<std::size_t>(i - 1)];
    }
    std::span<T, N> span() { return std::span<T, N>(data); }
    std::span<const T, N> span() const { return std::span<const T, N>(data); }
    static constexpr int size() { return N; }
    void fill(T v) { data.fill(v); }
};

// N entities (lines, characteristics, slots, buoys) with F fields each,
// stored field by field: entry (index, field).
template <class T, int N, int F>
struct FieldTable {
    std::array<T, static_cast<std::size_t>(N) * F> data{};

    T& operator()(int index, int field) {
        model_check_index("table index", index, N);
        model_check_index("table field", field, F);
        return data[static_cast<std::size_t>(field - 1) * N + static_cast<std::size_t>(index - 1)];
    }
    const T& operator()(int index, int field) const {
        model_check_index("table index", index, N);
        model_check_index("table field", field, F);
        return data[static_cast<std::size_t>(field - 1) * N + static_cast<std::size_t>(index - 1)];
    }
    // One field of all entities, entry i at position i - 1.
    std::span<T, N> column(int field) {
        model_check_index("table field", field, F);
        return std::span<T, N>(data.data() + static_cast<std::size_t>(field - 1) * N, N);
    }
    std::span<const T, N> column(int field) const {
        model_check_index("table field", field, F);
        return std::span<const T, N>(data.data() + static_cast<std::size_t>(field - 1) * N, N);
    }
    static constexpr int entries() { return N; }
    static constexpr int fields() { return F; }
    void clear() { data.fill(T{}); }
};

// A real array of shape (N1, N2), first index fastest.
template <class T, int N1, int N2>
struct Grid2 {
    std::array<T, static_cast<std::size_t>(N1) * N2> data{};

    T& operator()(int i, int j) {
        model_check_index("grid index 1", i, N1);
        model_check_index("grid index 2", j, N2);
        return data[static_cast<std::size_t>(j - 1) * N1 + static_cast<std::size_t>(i - 1)];
    }
    const T& operator()(int i, int j) const {
        model_check_index("grid index 1", i, N1);
        model_check_index("grid index 2", j, N2);
        return data[static_cast<std::size_t>(j - 1) * N1 + static_cast<std::size_t>(i - 1)];
    }
    void clear() { data.fill(T{}); }
};

// A real array of shape (N1, N2, N3), first index fastest.
template <class T, int N1, int N2, int N3>
struct Grid3 {
    std::array<T, static_cast<std::size_t>(N1) * N2 * N3> data{};

    T& operator()(int i, int j, int k) {
        model_check_index("grid index 1", i, N1);
        model_check_index("grid index 2", j, N2);
        model_check_index("grid index 3", k, N3);
        return data[(static_cast<std::size_t>(k - 1) * N2 + static_cast<std::size_t>(j - 1)) * N1 +
                    static_cast<std::size_t>(i - 1)];
    }
    const T& operator()(int i, int j, int k) const {
        model_check_index("grid index 1", i, N1);
        model_check_index("grid index 2", j, N2);
        model_check_index("grid index 3", k, N3);
        return data[(static_cast<std::size_t>(k - 1) * N2 + static_cast<std::size_t>(j - 1)) * N1 +
                    static_cast<std::size_t>(i - 1)];
    }
    void clear() { data.fill(T{}); }
};

}  // namespace talvex
