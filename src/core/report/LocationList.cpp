#include "LocationList.h"

namespace telvor {

void LocationList::BeginLocation(const QString &sectionId)
{
    if (m_current < 0 || m_records[size_t(m_current)].LocID != sectionId)
        append(sectionId, QString());
}

void LocationList::SetJumpTarget(const QString &sectionId)
{
    if (m_current < 0) {
        if (!sectionId.isEmpty())
            append(QString(), sectionId);
        return;
    }
    const TLocJump &current = m_records[size_t(m_current)];
    if (current.JumpID != sectionId)
        append(current.LocID, sectionId);
}

const TLocJump *LocationList::record(LocationTag tag) const
{
    return tag >= 0 && tag < size() ? &m_records[size_t(tag)] : nullptr;
}

const TLocJump *LocationList::record(const QString &tag) const
{
    bool ok = false;
    const int index = tag.toInt(&ok);
    return ok ? record(index) : nullptr;
}

void LocationList::clear()
{
    m_records.clear();
    m_current = -1;
    m_currentTag = QStringLiteral("-1");
}

void LocationList::append(const QString &locId, const QString &jumpId)
{
    m_records.push_back(TLocJump{locId, jumpId});
    m_current = LocationTag(m_records.size() - 1);
    m_currentTag = QString::number(m_current);
}

} // namespace telvor
