#pragma once

#include "ReportSink.h"

#include <QString>

#include <memory>
#include <vector>

namespace telvor {

// Where an item lies and where clicking it leads.
struct TLocJump {
    QString LocID;  // the section the item lies in
    QString JumpID; // the section a click opens; empty for an item that is no link
};

// The location records of everything written since the view was last cleared, and the current
// record that new items are tagged with. Items of one section with no link share one record; each
// change of section or of link target appends one, so the list grows with the links written, not
// with the items.
//
// Ownership: the list copies the ids it is given (QString shares their text); it refers to nothing.
// It lives as long as its ReportOutput and is emptied whenever the screen view is cleared; export
// and print append to the same list, since the links of a saved file are resolved through it.
class LocationList {
public:
    // −1 while the list is empty.
    LocationTag currentIndex() const { return m_current; }
    // The current index as a decimal string.
    QString currentTag() const { return QString::number(m_current); }

    // Starts the items of a section: appends (sectionId, "") unless the current record lies in it.
    void BeginLocation(const QString &sectionId);
    // Starts (or, with an empty id, ends) a link: appends (current LocID, sectionId) unless the
    // current record already leads there. Without a current record the section is empty.
    void SetJumpTarget(const QString &sectionId);

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // The record of a tag; nullptr for a tag that names none.
    const TLocJump *record(LocationTag tag) const;
    // The record of a tag given as its decimal string; nullptr for one that names none.
    const TLocJump *record(const QString &tag) const;

    // Forgets every record; the current index becomes −1.
    void clear();
    // Forgets the records from size on (those an export appended and has resolved); the last record
    // kept becomes current again.
    void truncate(int size);

private:
    // Records are kept in chunks that never move, so that a list of millions grows without copying.
    static constexpr int ChunkSize = 4096;

    TLocJump &at(int index) const { return m_chunks[size_t(index / ChunkSize)][size_t(index % ChunkSize)]; }
    void append(const QString &locId, const QString &jumpId);

    std::vector<std::unique_ptr<TLocJump[]>> m_chunks;
    int m_size = 0;
    LocationTag m_current = -1;
};

} // namespace telvor
