#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <bit>
#include <vector>

namespace telvor {

// A hash index over records that carry their own key, in front of an ordered index: looking up a
// key costs a hash and one or two memory reads instead of a walk down a tree, where every step reads
// another key. A slot holds the record's address and 16 bits of its key's hash above it (addresses
// fit in 48 bits), so slots of other keys are passed over without reading their records.
// KeyOf is a function object giving a record's key. Records are never removed one by one.
template <class T, class KeyOf>
class KeyHashIndex {
public:
    T *find(QStringView key) const
    {
        if (m_slots.empty())
            return nullptr;
        const size_t hash = hashOf(key);
        const quint64 tag = tagOf(hash);
        for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            const quint64 slot = m_slots[i];
            if (slot == 0)
                return nullptr;
            if ((slot & TagMask) == tag) {
                T *record = recordOf(slot);
                if (QStringView(KeyOf()(*record)) == key)
                    return record;
            }
        }
    }

    // Adds a record whose key is not in the index yet.
    void insert(T *record)
    {
        if ((m_count + 1) * 4 > m_slots.size() * 3)
            grow();
        place(record, hashOf(KeyOf()(*record)));
        ++m_count;
    }

    void clear()
    {
        std::vector<quint64>().swap(m_slots);
        m_mask = 0;
        m_count = 0;
    }

private:
    static constexpr int PointerBits = 48;
    static constexpr quint64 PointerMask = (quint64(1) << PointerBits) - 1;
    static constexpr quint64 TagMask = ~PointerMask;

    static size_t hashOf(QStringView key) { return qHash(key, size_t(0x9E3779B9)); }
    // The tag comes from the hash's top bits, the slot from its bottom bits, so they are unrelated.
    static quint64 tagOf(size_t hash) { return quint64(hash >> (sizeof(size_t) * 8 - 16)) << PointerBits; }
    static T *recordOf(quint64 slot) { return reinterpret_cast<T *>(quintptr(slot & PointerMask)); }

    void place(T *record, size_t hash)
    {
        Q_ASSERT((reinterpret_cast<quintptr>(record) & TagMask) == 0);
        size_t i = hash & m_mask;
        while (m_slots[i] != 0)
            i = (i + 1) & m_mask;
        m_slots[i] = reinterpret_cast<quintptr>(record) | tagOf(hash);
    }

    void grow()
    {
        std::vector<quint64> old;
        old.swap(m_slots);
        m_slots.assign(old.empty() ? 64 : old.size() * 2, 0);
        m_mask = m_slots.size() - 1;
        for (const quint64 slot : old)
            if (slot != 0)
                place(recordOf(slot), hashOf(KeyOf()(*recordOf(slot))));
    }

    std::vector<quint64> m_slots;
    size_t m_mask = 0;
    size_t m_count = 0;
};

} // namespace telvor
