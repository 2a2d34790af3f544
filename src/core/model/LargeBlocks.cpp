#include "LargeBlocks.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace telvor {

namespace {

std::size_t roundedUp(std::size_t bytes) { return (bytes + LargeBlockBytes - 1) / LargeBlockBytes * LargeBlockBytes; }

} // namespace

void *allocateBlock(std::size_t bytes)
{
    if (bytes < LargeBlockBytes)
        return ::operator new(bytes);
    const std::size_t size = roundedUp(bytes);
#ifdef __linux__
    // Straight from the system rather than through malloc: a freed block goes back at once, and the
    // heap's own threshold for such blocks (which rises as large blocks are freed) cannot move the
    // next load's blocks into the heap, off large-page boundaries.
    const std::size_t mapped = size + LargeBlockBytes;
    void *area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + LargeBlockBytes - 1) & ~std::uintptr_t(LargeBlockBytes - 1);
    if (aligned > start)
        munmap(area, aligned - start);
    const std::uintptr_t end = start + mapped;
    if (end > aligned + size)
        munmap(reinterpret_cast<void *>(aligned + size), end - (aligned + size));
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void *>(aligned);
#else
    void *block = std::aligned_alloc(LargeBlockBytes, size);
    if (!block)
        throw std::bad_alloc();
    return block;
#endif
}

void freeBlock(void *block, std::size_t bytes) noexcept
{
    if (bytes < LargeBlockBytes) {
        ::operator delete(block);
        return;
    }
#ifdef __linux__
    munmap(block, roundedUp(bytes));
#else
    std::free(block);
#endif
}

} // namespace telvor
