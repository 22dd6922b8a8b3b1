#include "numerics/zeroed_pages.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace talvex {
namespace {

// Blocks from this size on are mapped from the system; smaller ones come
// from calloc.
constexpr std::size_t kMappedFrom = std::size_t{1} << 20;
// Huge pages are made only at addresses on their own boundary.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

bool mapped(std::size_t bytes) { return bytes >= kMappedFrom; }

std::size_t page_rounded(std::size_t bytes) {
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

void advise_huge(void* block, std::size_t length) {
#ifdef MADV_HUGEPAGE
    madvise(block, length, MADV_HUGEPAGE);  // advice only: without huge pages the block works as well
#else
    (void)block;
    (void)length;
#endif
}

// A mapping of `bytes` (rounded to whole pages) that begins on a huge-page
// boundary: a larger mapping is made and cut to that place.  Its room is
// not reserved ahead: a list sized for the largest file it may meet costs
// only the pages written.
void* map_zeroed(std::size_t bytes) {
    const std::size_t length = page_rounded(bytes);
    void* whole = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (whole == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(whole);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
    if (aligned > start) munmap(whole, aligned - start);
    const std::uintptr_t end = start + length + kHugePage;
    if (end > aligned + length) munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    void* block = reinterpret_cast<void*>(aligned);
    advise_huge(block, length);
    return block;
}

}  // namespace

void* take_zeroed(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    if (mapped(bytes)) return map_zeroed(bytes);
    void* block = std::calloc(1, bytes);
    if (!block) throw std::bad_alloc();
    return block;
}

void release_zeroed(void* block, std::size_t bytes) {
    if (!block) return;
    if (mapped(bytes))
        munmap(block, page_rounded(bytes));
    else
        std::free(block);
}

void* resize_zeroed(void* block, std::size_t old_bytes, std::size_t bytes) {
    if (!block) return take_zeroed(bytes);
    if (mapped(old_bytes) && mapped(bytes)) {
        // The pages move with their contents; new pages are zero.
        void* moved = mremap(block, page_rounded(old_bytes), page_rounded(bytes), MREMAP_MAYMOVE);
        if (moved == MAP_FAILED) throw std::bad_alloc();
        advise_huge(moved, page_rounded(bytes));
        return moved;
    }
    void* fresh = take_zeroed(bytes);
    if (fresh) std::memcpy(fresh, block, old_bytes < bytes ? old_bytes : bytes);
    release_zeroed(block, old_bytes);
    return fresh;
}

}  // namespace talvex
