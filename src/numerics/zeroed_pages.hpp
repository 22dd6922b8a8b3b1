// Zero-filled memory for the large tables of the hydrodynamic data and the
// records of large files.  The first touch of a fresh page costs far more
// than reading a file from the page cache, so a block is never filled with
// zeros by the program: small blocks come from calloc, large ones straight
// from the system, whose pages are zero and are only made when first
// written (a table that is never written, such as the wave-drift damping
// of a file without damping, costs no memory), with huge pages advised so
// that a large table is made in few steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace talvex {

// A zero-filled block of `bytes` bytes (a null pointer for 0); throws
// std::bad_alloc when there is no memory.  Given back with release_zeroed.
void* take_zeroed(std::size_t bytes);
void release_zeroed(void* block, std::size_t bytes);
// The block grown (or cut) to `bytes`, its contents kept and new bytes zero.
void* resize_zeroed(void* block, std::size_t old_bytes, std::size_t bytes);

// A zero-filled array of trivially copyable elements in such a block.
template <class T>
class ZeroedArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    ZeroedArray() = default;
    explicit ZeroedArray(std::size_t n) : data_(static_cast<T*>(take_zeroed(bytes_of(n)))), size_(n) {}
    ZeroedArray(const ZeroedArray& o) : ZeroedArray(o.size_) {
        if (size_ > 0) std::memcpy(data_, o.data_, size_ * sizeof(T));
    }
    ZeroedArray(ZeroedArray&& o) noexcept
        : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)) {}
    ZeroedArray& operator=(const ZeroedArray& o) {
        if (this != &o) *this = ZeroedArray(o);
        return *this;
    }
    ZeroedArray& operator=(ZeroedArray&& o) noexcept {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        return *this;
    }
    ~ZeroedArray() { release_zeroed(data_, size_ * sizeof(T)); }

    std::size_t size() const { return size_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    // n elements, all zero.
    void assign_zeros(std::size_t n) { *this = ZeroedArray(n); }
    void clear() { *this = ZeroedArray(); }

private:
    static std::size_t bytes_of(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        return n * sizeof(T);
    }
    T* data_ = nullptr;
    std::size_t size_ = 0;
};

// A growing list of trivially copyable elements in a zeroed block: a block
// that outgrows its room is moved by the system without copying its pages.
template <class T>
class ZeroedList {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    ZeroedList() = default;
    ZeroedList(const ZeroedList&) = delete;
    ZeroedList& operator=(const ZeroedList&) = delete;
    ~ZeroedList() { release_zeroed(data_, capacity_ * sizeof(T)); }

    void push_back(const T& v) {
        if (size_ == capacity_) grow(size_ + 1);
        data_[size_++] = v;
    }
    // Room for n elements in all, made before a long run of push_back.
    void reserve(std::size_t n) {
        if (n > capacity_) grow(n);
    }
    void clear() { size_ = 0; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

private:
    void grow(std::size_t n) {
        std::size_t c = capacity_ < 1024 ? 1024 : capacity_;
        while (c < n) {
            if (c > SIZE_MAX / (2 * sizeof(T))) throw std::bad_alloc();
            c *= 2;
        }
        data_ = static_cast<T*>(resize_zeroed(data_, capacity_ * sizeof(T), c * sizeof(T)));
        capacity_ = c;
    }
    T* data_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
};

}  // namespace talvex
