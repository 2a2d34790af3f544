#include "SectionList.h"

#include "model/HashSlot.h"

namespace telvor {

SectionList::SectionList() { m_records.reserve(SectionRecordCapacity); }

namespace {

quint64 slotTag(size_t hash) { return quint64(hash >> 32) << 32; }

} // namespace

size_t SectionList::findSlot(QStringView sectionId, size_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    const quint64 tag = slotTag(hash);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint64 slot = m_slots[i];
        if (slot == 0)
            return i;
        if ((slot & ~quint64(0xFFFFFFFF)) == tag && m_ids[size_t(quint32(slot)) - 1] == sectionId)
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
        size_t i = ShortKeyHash(m_ids[size_t(quint32(slot)) - 1]) & mask;
        while (m_slots[i] != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void SectionList::append(const QString &sectionId)
{
    // The ids stay for the whole report, one for each of its lines: kept without the room to grow
    // that building them may have left.
    QString id = sectionId;
    if (id.capacity() > id.size())
        id.squeeze();
    if ((m_slotsUsed + 1) * 2 > m_slots.size())
        growSlots();
    const size_t hash = ShortKeyHash(id);
    const size_t at = findSlot(id, hash);
    if (m_slots[at] == 0) {
        m_slots[at] = slotTag(hash) | quint64(m_ids.size() + 1);
        ++m_slotsUsed;
    }
    m_ids.push_back(std::move(id));
}

void SectionList::reserve(int count)
{
    m_ids.reserve(size_t(count));
    while (size_t(count) * 2 > m_slots.size())
        growSlots();
}

int SectionList::SectionIndexOf(const QString &sectionId) const
{
    if (m_slots.empty())
        return 0;
    const quint64 slot = m_slots[findSlot(sectionId, ShortKeyHash(sectionId))];
    return slot == 0 ? 0 : int(quint32(slot)) - 1;
}

bool SectionList::contains(const QString &sectionId) const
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
    m_ids.clear();
    m_slots.clear();
    m_slotsUsed = 0;
    m_records.clear();
    m_records.reserve(SectionRecordCapacity);
}

} // namespace telvor
