#pragma once

#include <cstddef>

namespace telvor {

// Memory for the big stores of a model (records, texts). A load writes hundreds of megabytes into
// them once, front to back; on large pages that costs a few hundred page faults instead of one per
// 4 KiB, which on some machines is a quarter of a whole load. Blocks of LargeBlockBytes or more are
// placed on large-page boundaries and offered to the system as such; smaller ones are plain.
inline constexpr std::size_t LargeBlockBytes = std::size_t(2) * 1024 * 1024;

// A block of at least `bytes` bytes, aligned for any record; throws std::bad_alloc like new.
void *allocateBlock(std::size_t bytes);
// Frees a block of allocateBlock; `bytes` is the size it was asked for.
void freeBlock(void *block, std::size_t bytes) noexcept;

// The size of the next block of a store that already holds `held` bytes in blocks: small stores
// (a file of a few records, the tests) stay small, large ones grow to large-page blocks.
inline std::size_t nextBlockBytes(std::size_t held, std::size_t first)
{
    std::size_t bytes = first;
    while (bytes < LargeBlockBytes && bytes <= held)
        bytes *= 2;
    return bytes < LargeBlockBytes ? bytes : LargeBlockBytes;
}

} // namespace telvor
