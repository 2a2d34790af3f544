#pragma once

#include "LargeBlocks.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace telvor {

// Storage for many records of one kind: records are built in chunks, never move, and are all
// destroyed together by Clear. This saves the per-allocation overhead of a million small records
// and frees a whole load at once. Chunks start small and grow to large-page blocks (LargeBlocks.h),
// so a handful of records costs little and a million cost few page faults. A record is numbered by
// its place of creation (0, 1, …), which At turns back into the record.
template <class T>
class RecordArena {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "chunks come from plain operator new");

public:
    RecordArena() = default;
    ~RecordArena() { Clear(); }
    RecordArena(const RecordArena &) = delete;
    RecordArena &operator=(const RecordArena &) = delete;

    template <class... Args>
    T *Create(Args &&...args)
    {
        if (m_size == m_chunkEnd)
            addChunk();
        T *record = new (m_next) T(std::forward<Args>(args)...);
        ++m_next;
        ++m_size;
        return record;
    }

    qsizetype Size() const { return m_size; }

    // The record created as number index (0-based); nullptr outside 0 … Size() − 1.
    T *At(qsizetype index) const
    {
        if (index < 0 || index >= m_size)
            return nullptr;
        const auto chunk = std::upper_bound(m_chunks.begin(), m_chunks.end(), index,
                                            [](qsizetype i, const Chunk &c) { return i < c.first; }) - 1;
        return std::launder(reinterpret_cast<T *>(chunk->slots + (index - chunk->first)));
    }

    // Calls visit(record) for every record in creation order.
    template <class Visit>
    void ForEach(Visit &&visit) const
    {
        for (std::size_t c = 0; c < m_chunks.size(); ++c) {
            const qsizetype count = chunkCount(c);
            for (qsizetype i = 0; i < count; ++i)
                visit(std::launder(reinterpret_cast<T *>(m_chunks[c].slots + i)));
        }
    }

    // Destroys every record (newest first) and releases the memory.
    void Clear()
    {
        for (std::size_t c = m_chunks.size(); c-- > 0;) {
            for (qsizetype i = chunkCount(c); i-- > 0;)
                std::launder(reinterpret_cast<T *>(m_chunks[c].slots + i))->~T();
            freeBlock(m_chunks[c].slots, m_chunks[c].bytes);
        }
        m_chunks.clear();
        m_size = 0;
        m_chunkEnd = 0;
        m_next = nullptr;
        m_held = 0;
    }

private:
    struct alignas(T) Slot {
        std::byte bytes[sizeof(T)];
    };
    struct Chunk {
        Slot *slots;
        qsizetype first; // number of its first record
        std::size_t bytes;
    };
    static constexpr std::size_t FirstChunkBytes = std::max<std::size_t>(4096, 4 * sizeof(T));

    qsizetype chunkCount(std::size_t c) const
    {
        const qsizetype end = c + 1 < m_chunks.size() ? m_chunks[c + 1].first : m_size;
        return end - m_chunks[c].first;
    }

    void addChunk()
    {
        const std::size_t bytes = std::max(nextBlockBytes(m_held, FirstChunkBytes), sizeof(Slot));
        m_chunks.reserve(m_chunks.size() + 1); // nothing can fail once the block is taken
        Slot *slots = static_cast<Slot *>(allocateBlock(bytes));
        m_chunks.push_back({slots, m_size, bytes});
        m_held += bytes;
        m_next = slots;
        m_chunkEnd = m_size + qsizetype(bytes / sizeof(Slot));
    }

    std::vector<Chunk> m_chunks;
    qsizetype m_size = 0;
    qsizetype m_chunkEnd = 0; // the number at which the current chunk is full
    Slot *m_next = nullptr;
    std::size_t m_held = 0;
};

} // namespace telvor
