#pragma once

#include "LargeBlocks.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace telvor {

// Runs of plain values (the events of one record, the characters of one text) handed out from
// large blocks and freed all together: a record's short list costs its values and nothing more,
// where a list of its own would cost an allocation with its header.
template <class T, std::size_t FirstBlockBytes = 4096>
class SpanStore {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "runs are moved by copying bytes and never destroyed one by one");
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks come from plain operator new");

public:
    SpanStore() = default;
    ~SpanStore() { clear(); }
    SpanStore(const SpanStore &) = delete;
    SpanStore &operator=(const SpanStore &) = delete;

    // Room for count values (uninitialised), count > 0.
    T *take(qsizetype count)
    {
        if (m_used + count <= m_length) {
            T *run = m_current + m_used;
            m_used += count;
            return run;
        }
        const std::size_t needed = std::size_t(count) * sizeof(T);
        const std::size_t bytes = nextBlockBytes(m_held, FirstBlockBytes);
        m_blocks.reserve(m_blocks.size() + 1); // nothing can fail once the block is taken
        if (needed > bytes / 4) {
            // A long run gets a block of its own, so that no block is left mostly empty.
            T *own = static_cast<T *>(allocateBlock(needed));
            m_blocks.push_back({own, needed});
            m_held += needed;
            return own;
        }
        m_current = static_cast<T *>(allocateBlock(bytes));
        m_blocks.push_back({m_current, bytes});
        m_held += bytes;
        m_length = qsizetype(bytes / sizeof(T));
        m_used = count;
        return m_current;
    }

    // Bytes held in blocks.
    std::size_t held() const { return m_held; }

    void clear()
    {
        for (const Block &block : m_blocks)
            freeBlock(block.values, block.bytes);
        m_blocks.clear();
        m_current = nullptr;
        m_used = m_length = 0;
        m_held = 0;
    }

private:
    struct Block {
        T *values;
        std::size_t bytes;
    };

    std::vector<Block> m_blocks;
    T *m_current = nullptr;
    qsizetype m_used = 0;
    qsizetype m_length = 0;
    std::size_t m_held = 0;
};

} // namespace telvor
