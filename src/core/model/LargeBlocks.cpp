#include "LargeBlocks.h"

#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace telvor {

void *allocateBlock(std::size_t bytes)
{
    if (bytes < LargeBlockBytes)
        return ::operator new(bytes);
    const std::size_t rounded = (bytes + LargeBlockBytes - 1) / LargeBlockBytes * LargeBlockBytes;
    void *block = std::aligned_alloc(LargeBlockBytes, rounded);
    if (!block)
        throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return block;
}

void freeBlock(void *block, std::size_t bytes) noexcept
{
    if (bytes < LargeBlockBytes)
        ::operator delete(block);
    else
        std::free(block);
}

} // namespace telvor
