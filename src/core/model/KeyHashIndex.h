#pragma once

#include "HashSlot.h"

#include <QString>
#include <QtGlobal>

#include <cstring>
#include <vector>

namespace telvor {

// A hash index over records that carry their own key, in front of an ordered index: looking up a
// key costs a hash and one or two memory reads instead of a walk down a tree, where every step reads
// another key. A slot holds the record's address and 16 bits of its key's hash above it (addresses
// fit in 48 bits), so slots of other keys are passed over without reading their records; the low
// half of each hash is kept beside, so that growing the table reads no record either.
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
                if (sameKey(KeyOf()(*record), key))
                    return record;
            }
        }
    }

    // Adds a record whose key is not in the index yet.
    void insert(T *record)
    {
        if ((m_count + 1) * 4 > m_slots.size() * 3)
            grow();
        Q_ASSERT((reinterpret_cast<quintptr>(record) & TagMask) == 0);
        const size_t hash = hashOf(KeyOf()(*record));
        place(reinterpret_cast<quintptr>(record) | tagOf(hash), quint32(hash));
        ++m_count;
    }

    void clear()
    {
        std::vector<quint64>().swap(m_slots);
        std::vector<quint32>().swap(m_lowHashes);
        m_mask = 0;
        m_count = 0;
    }

private:
    static_assert(sizeof(size_t) == 8, "tags and slots take different halves of a 64-bit hash");
    static constexpr int PointerBits = 48;
    static constexpr quint64 PointerMask = (quint64(1) << PointerBits) - 1;
    static constexpr quint64 TagMask = ~PointerMask;

    static size_t hashOf(QStringView key) { return ShortKeyHash(key); }
    static bool sameKey(QStringView a, QStringView b)
    {
        return a.size() == b.size()
            && (a.isEmpty() || std::memcmp(a.utf16(), b.utf16(), size_t(a.size()) * sizeof(char16_t)) == 0);
    }
    // The tag comes from the hash's top bits, the slot from its bottom bits, so they are unrelated.
    static quint64 tagOf(size_t hash) { return quint64(hash >> (sizeof(size_t) * 8 - 16)) << PointerBits; }
    static T *recordOf(quint64 slot) { return reinterpret_cast<T *>(quintptr(slot & PointerMask)); }

    // The slot's record with its tag, and the low half of its hash beside it for growing.
    void place(quint64 slotValue, quint32 low)
    {
        size_t i = low & m_mask;
        while (m_slots[i] != 0)
            i = (i + 1) & m_mask;
        m_slots[i] = slotValue;
        m_lowHashes[i] = low;
    }

    // Doubles the table. The kept halves of the hashes say where each record goes, so growing
    // reads no record and no key.
    void grow()
    {
        std::vector<quint64> oldSlots;
        std::vector<quint32> oldLows;
        oldSlots.swap(m_slots);
        oldLows.swap(m_lowHashes);
        const size_t size = oldSlots.empty() ? 64 : oldSlots.size() * 2;
        m_slots.assign(size, 0);
        m_lowHashes.assign(size, 0);
        m_mask = size - 1;
        for (size_t i = 0; i < oldSlots.size(); ++i)
            if (oldSlots[i] != 0)
                place(oldSlots[i], oldLows[i]);
    }

    std::vector<quint64> m_slots;
    std::vector<quint32> m_lowHashes;
    size_t m_mask = 0;
    size_t m_count = 0;
};

} // namespace telvor
