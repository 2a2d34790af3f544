#include "SectionList.h"

namespace telvor {

SectionList::SectionList() { m_records.reserve(SectionRecordCapacity); }

void SectionList::append(const QString &sectionId)
{
    if (!m_positions.contains(sectionId))
        m_positions.insert(sectionId, int(m_ids.size()));
    m_ids.push_back(sectionId);
}

void SectionList::reserve(int count)
{
    m_ids.reserve(size_t(count));
    m_positions.reserve(count);
}

int SectionList::SectionIndexOf(const QString &sectionId) const { return m_positions.value(sectionId, 0); }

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
