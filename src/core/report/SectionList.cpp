#include "SectionList.h"

namespace telvor {

SectionList::SectionList() { m_records.reserve(SectionRecordCapacity); }

void SectionList::append(const QString &sectionId)
{
    // The ids stay for the whole report, one for each of its lines: kept without the room to grow
    // that building them may have left.
    QString id = sectionId;
    if (id.capacity() > id.size())
        id.squeeze();
    // One lookup: a new id's slot is made with 0 and filled; an id met again keeps its slot.
    int &slot = m_positions[id];
    if (slot == 0)
        slot = int(m_ids.size()) + 1;
    m_ids.push_back(std::move(id));
}

void SectionList::reserve(int count)
{
    m_ids.reserve(size_t(count));
    m_positions.reserve(count);
}

int SectionList::SectionIndexOf(const QString &sectionId) const
{
    const int slot = m_positions.value(sectionId, 0);
    return slot > 0 ? slot - 1 : 0;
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
    m_positions.clear();
    m_records.clear();
    m_records.reserve(SectionRecordCapacity);
}

} // namespace telvor
