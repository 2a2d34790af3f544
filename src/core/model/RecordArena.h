#pragma once

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace telvor {

// Storage for many records of one kind: records are built in chunks of about 64 KB, never move,
// and are all destroyed together by Clear. This saves the per-allocation overhead of a million
// small records and frees a whole load at once. A record is numbered by its place of creation
// (0, 1, …), which At turns back into the record.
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
        if (m_size == qsizetype(m_chunks.size()) * ChunkLength)
            m_chunks.emplace_back(static_cast<Slot *>(::operator new(sizeof(Slot) * ChunkLength)));
        T *record = new (slotAt(m_size)) T(std::forward<Args>(args)...);
        ++m_size;
        return record;
    }

    qsizetype Size() const { return m_size; }

    // The record created as number index (0-based); nullptr outside 0 … Size() − 1.
    T *At(qsizetype index) const
    {
        if (index < 0 || index >= m_size)
            return nullptr;
        return std::launder(reinterpret_cast<T *>(slotAt(index)));
    }

    // Calls visit(record) for every record in creation order.
    template <class Visit>
    void ForEach(Visit &&visit) const
    {
        for (qsizetype i = 0; i < m_size; ++i)
            visit(At(i));
    }

    // Destroys every record (newest first) and releases the memory.
    void Clear()
    {
        for (qsizetype i = m_size - 1; i >= 0; --i)
            At(i)->~T();
        m_size = 0;
        m_chunks.clear();
    }

private:
    struct alignas(T) Slot {
        std::byte bytes[sizeof(T)];
    };
    struct ChunkDeleter {
        void operator()(Slot *chunk) const { ::operator delete(chunk); }
    };
    static constexpr qsizetype ChunkLength = sizeof(T) >= 4096 ? 16 : 65536 / sizeof(T);

    Slot *slotAt(qsizetype index) const { return m_chunks[index / ChunkLength].get() + index % ChunkLength; }

    std::vector<std::unique_ptr<Slot, ChunkDeleter>> m_chunks;
    qsizetype m_size = 0;
};

} // namespace telvor
