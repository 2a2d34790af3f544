/*
 * Stores the section ids end to end in one string and finds an id's position through a hash table
 * with linear probing. append fills both, and growSlots doubles the table so that it stays at most
 * half full. The lookups rely on that: a probe for an unknown id ends only at an empty slot.
 */
#include "SectionList.h"

#include "model/HashSlot.h"

#include <algorithm>

namespace telvor {

SectionList::SectionList() { m_records.reserve(SectionRecordCapacity); }

namespace {

// The upper half of the hash, with the lower half left clear for the position + 1.
quint64 slotTag(size_t hash) { return quint64(hash >> 32) << 32; }

} // namespace

// Returns the id's slot or, if it has none, the empty slot where it belongs; callers tell them
// apart by testing for 0. The table must not be empty, and its size must be a power of two for the
// mask to work.
size_t SectionList::findSlot(QStringView sectionId, size_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    const quint64 tag = slotTag(hash);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint64 slot = m_slots[i];
        if (slot == 0)
            return i;
        if ((slot & ~quint64(0xFFFFFFFF)) == tag && idAt(int(quint32(slot)) - 1) == sectionId)
            return i;
    }
}

void SectionList::growSlots()
{
    std::vector<quint64> old;
    old.swap(m_slots);
    m_slots.assign(old.empty() ? 1024 : old.size() * 2, 0);
    const size_t mask = m_slots.size() - 1;
    for (const quint64 slot : old) {
        if (slot == 0)
            continue;
        // The hash is computed again because a slot keeps only its upper half, while the place
        // depends on the lower bits.
        size_t i = ShortKeyHash(idAt(int(quint32(slot)) - 1)) & mask;
        while (m_slots[i] != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void SectionList::append(QStringView sectionId)
{
    // Must come before findSlot, since growing moves the slots. With 1024 slots, the 513th
    // different id doubles the table.
    if ((m_slotsUsed + 1) * 2 > m_slots.size())
        growSlots();
    const size_t hash = ShortKeyHash(sectionId);
    const size_t at = findSlot(sectionId, hash);
    // A repeated id gets no new slot, but its text and end are still added, so it counts as a
    // position of its own.
    if (m_slots[at] == 0) {
        m_slots[at] = slotTag(hash) | quint64(m_ends.size() + 1);
        ++m_slotsUsed;
    }
    m_text.append(sectionId);
    m_ends.push_back(quint32(m_text.size()));
}

void SectionList::reserve(int count)
{
    m_ends.reserve(size_t(count));
    // Reserving 3000 ids in an empty list grows the table to 8192 slots, as 4096 is less than
    // 6000.
    while (size_t(count) * 2 > m_slots.size())
        growSlots();
}

void SectionList::markLastMayBeLong()
{
    if (!isEmpty())
        m_mayBeLong.push_back(size() - 1);
}

int SectionList::nextMayBeLong(int from) const
{
    // Relies on the marks being ascending. With marks at 4 and 9, from 5 gives 9 and from 10 gives
    // size().
    const auto at = std::lower_bound(m_mayBeLong.begin(), m_mayBeLong.end(), from);
    return at == m_mayBeLong.end() ? size() : *at;
}

// 0 is also the first id's position; contains tells an unknown id from the first.
int SectionList::SectionIndexOf(QStringView sectionId) const
{
    if (m_slots.empty())
        return 0;
    const quint64 slot = m_slots[findSlot(sectionId, ShortKeyHash(sectionId))];
    return slot == 0 ? 0 : int(quint32(slot)) - 1;
}

bool SectionList::contains(QStringView sectionId) const
{
    return !m_slots.empty() && m_slots[findSlot(sectionId, ShortKeyHash(sectionId))] != 0;
}

void SectionList::setSectionRecord(const QString &sectionId, ReportSectionRec *record)
{
    if (!m_records.contains(sectionId))
        m_records.insert(sectionId, record);
}

ReportSectionRec *SectionList::sectionRecord(const QString &sectionId) const
{
    return m_records.value(sectionId, nullptr);
}

void SectionList::clear()
{
    // Assigning new objects lets go of the large buffers. The slots and their count must be reset
    // together, or append would misjudge how full the table is.
    m_text = QString();
    m_ends = {};
    m_slots.clear();
    m_slotsUsed = 0;
    m_mayBeLong.clear();
    m_records.clear();
    m_records.reserve(SectionRecordCapacity);
}

} // namespace telvor
