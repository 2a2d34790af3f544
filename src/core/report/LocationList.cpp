/*
 * Keeps the numbered records that tag report items with their section and link target. Both entry
 * points compare with the current record and append only on a difference, so neighbouring items of
 * one section and link share a tag. SetJumpTarget carries the current section over, so the section
 * has to be begun before its links.
 */
#include "LocationList.h"

namespace telvor {

void LocationList::BeginLocation(const QString &sectionId)
{
    if (m_current < 0 || at(m_current).LocID != sectionId)
        append(sectionId, QString());
}

void LocationList::SetJumpTarget(const QString &sectionId)
{
    if (m_current < 0) {
        if (!sectionId.isEmpty())
            append(QString(), sectionId);
        return;
    }
    const TLocJump &current = at(m_current);
    // The references into the current record stay valid while append adds a chunk: growing the
    // vector moves only the chunk pointers.
    if (current.JumpID != sectionId)
        append(current.LocID, sectionId);
}

const TLocJump *LocationList::record(LocationTag tag) const
{
    return tag >= 0 && tag < m_size ? &at(tag) : nullptr;
}

const TLocJump *LocationList::record(const QString &tag) const
{
    bool ok = false;
    const int index = tag.toInt(&ok);
    return ok ? record(index) : nullptr;
}

void LocationList::clear()
{
    // The first chunk stays for the next view; its records let go of their ids.
    if (!m_chunks.empty()) {
        for (int i = 0; i < qMin(m_size, ChunkSize); ++i)
            m_chunks.front()[size_t(i)] = TLocJump();
        m_chunks.resize(1);
    }
    m_size = 0;
    m_current = -1;
}

void LocationList::truncate(int size)
{
    if (size < 0 || size >= m_size)
        return;
    if (size == 0) {
        clear();
        return;
    }
    for (int i = size; i < m_size; ++i)
        at(i) = TLocJump();
    // Rounds up to whole chunks: 4097 records keep two, 4096 keep one.
    m_chunks.resize(size_t((size + ChunkSize - 1) / ChunkSize));
    m_size = size;
    m_current = size - 1;
}

void LocationList::append(const QString &locId, const QString &jumpId)
{
    if (m_size == int(m_chunks.size()) * ChunkSize)
        m_chunks.push_back(std::make_unique<TLocJump[]>(ChunkSize));
    TLocJump &record = at(m_size);
    record.LocID = locId;
    record.JumpID = jumpId;
    m_current = m_size++;
}

} // namespace telvor
