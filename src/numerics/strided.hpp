// Strided views of 1-based arrays.
//
// The numerical routines address their arrays the way the tables are laid
// out in the model: 1-based, column by column (the first index runs
// fastest).  A view carries its extents and strides, so a row of a matrix,
// a column section or a slice of a three-dimensional table can be handed to
// a routine without copying.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

namespace talvex {

// One-dimensional view: element i (1-based) lives at data[(i - 1) * stride].
template <class T>
struct StridedView {
    T* data = nullptr;
    std::ptrdiff_t extent = 0;
    std::ptrdiff_t stride = 1;

    constexpr StridedView() = default;
    constexpr StridedView(T* d, std::ptrdiff_t n, std::ptrdiff_t s = 1)
        : data(d), extent(n < 0 ? 0 : n), stride(s) {}
    // A contiguous array.
    template <class U>
    requires std::is_convertible_v<U (*)[], T (*)[]>
    StridedView(std::vector<U>& v)  // NOLINT(google-explicit-constructor)
        : data(v.data()), extent(static_cast<std::ptrdiff_t>(v.size())) {}
    template <class U>
    requires std::is_convertible_v<const U (*)[], T (*)[]>
    StridedView(const std::vector<U>& v)  // NOLINT(google-explicit-constructor)
        : data(v.data()), extent(static_cast<std::ptrdiff_t>(v.size())) {}
    template <class U, std::size_t N>
    requires std::is_convertible_v<U (*)[], T (*)[]>
    StridedView(std::span<U, N> s)  // NOLINT(google-explicit-constructor)
        : data(s.data()), extent(static_cast<std::ptrdiff_t>(s.size())) {}
    template <class U, std::size_t N>
    requires std::is_convertible_v<U (*)[], T (*)[]>
    StridedView(U (&a)[N])  // NOLINT(google-explicit-constructor)
        : data(a), extent(static_cast<std::ptrdiff_t>(N)) {}
    // A read-only view of a writable one.
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U (*)[], T (*)[]>) constexpr StridedView(StridedView<U> v)  // NOLINT(google-explicit-constructor)
        : data(v.data), extent(v.extent), stride(v.stride) {}

    constexpr std::ptrdiff_t size() const { return extent; }
    constexpr T& operator()(std::ptrdiff_t i) const { return data[(i - 1) * stride]; }
};

// A single value seen as an array of one element.
template <class T>
constexpr StridedView<T> single(T& value) {
    return StridedView<T>(&value, 1, 1);
}

// Two-dimensional view: element (i, j) lives at
// data[(i - 1) * stride1 + (j - 1) * stride2].
template <class T>
struct StridedView2 {
    T* data = nullptr;
    std::ptrdiff_t extent1 = 0, extent2 = 0;
    std::ptrdiff_t stride1 = 1, stride2 = 0;

    constexpr StridedView2() = default;
    // Column by column with leading dimension ld (ld = n1 when omitted).
    constexpr StridedView2(T* d, std::ptrdiff_t n1, std::ptrdiff_t n2, std::ptrdiff_t ld = -1)
        : data(d), extent1(n1 < 0 ? 0 : n1), extent2(n2 < 0 ? 0 : n2), stride1(1), stride2(ld < 0 ? (n1 < 0 ? 0 : n1) : ld) {}
    constexpr StridedView2(T* d, std::ptrdiff_t n1, std::ptrdiff_t n2, std::ptrdiff_t s1,
                           std::ptrdiff_t s2)
        : data(d), extent1(n1 < 0 ? 0 : n1), extent2(n2 < 0 ? 0 : n2), stride1(s1), stride2(s2) {}
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U (*)[], T (*)[]>) constexpr StridedView2(StridedView2<U> v)  // NOLINT(google-explicit-constructor)
        : data(v.data), extent1(v.extent1), extent2(v.extent2), stride1(v.stride1), stride2(v.stride2) {}

    constexpr T& operator()(std::ptrdiff_t i, std::ptrdiff_t j) const {
        return data[(i - 1) * stride1 + (j - 1) * stride2];
    }
    // Column j as a one-dimensional view.
    constexpr StridedView<T> column(std::ptrdiff_t j) const {
        return StridedView<T>(data + (j - 1) * stride2, extent1, stride1);
    }
    // Row i as a one-dimensional view.
    constexpr StridedView<T> row(std::ptrdiff_t i) const {
        return StridedView<T>(data + (i - 1) * stride1, extent2, stride2);
    }
};

// Three-dimensional view, element (i, j, k) at
// data[(i - 1) * stride1 + (j - 1) * stride2 + (k - 1) * stride3].
template <class T>
struct StridedView3 {
    T* data = nullptr;
    std::ptrdiff_t extent1 = 0, extent2 = 0, extent3 = 0;
    std::ptrdiff_t stride1 = 1, stride2 = 0, stride3 = 0;

    constexpr StridedView3() = default;
    // Column by column, dense.
    constexpr StridedView3(T* d, std::ptrdiff_t n1, std::ptrdiff_t n2, std::ptrdiff_t n3)
        : data(d), extent1(n1 < 0 ? 0 : n1), extent2(n2 < 0 ? 0 : n2), extent3(n3 < 0 ? 0 : n3), stride1(1), stride2(extent1), stride3(extent1 * extent2) {}
    constexpr StridedView3(T* d, std::ptrdiff_t n1, std::ptrdiff_t n2, std::ptrdiff_t n3,
                           std::ptrdiff_t s1, std::ptrdiff_t s2, std::ptrdiff_t s3)
        : data(d), extent1(n1 < 0 ? 0 : n1), extent2(n2 < 0 ? 0 : n2), extent3(n3 < 0 ? 0 : n3), stride1(s1), stride2(s2), stride3(s3) {}
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U (*)[], T (*)[]>) constexpr StridedView3(StridedView3<U> v)  // NOLINT(google-explicit-constructor)
        : data(v.data), extent1(v.extent1), extent2(v.extent2), extent3(v.extent3), stride1(v.stride1), stride2(v.stride2), stride3(v.stride3) {}

    constexpr T& operator()(std::ptrdiff_t i, std::ptrdiff_t j, std::ptrdiff_t k) const {
        return data[(i - 1) * stride1 + (j - 1) * stride2 + (k - 1) * stride3];
    }
};

}  // namespace talvex
