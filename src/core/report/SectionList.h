#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace telvor {

struct ReportSectionRec;

// The report as an ordered list of section ids, with the position of each id and the section record
// of each family-section id. Filled once per report by the report's outline and read by everything
// that moves between sections: the screen view, navigation, the contents tree, find, and the links
// of a saved file ("#A" + position).
//
// Ownership: the list keeps the ids' text in one buffer of its own (a report has an id for each of its
// lines; a string each would cost several times their text). The section records belong to the
// model's report store: whoever owns the list clears it from a report-clear hook of the model
// (Model::AddReportClearHook), so that no record outlives its store here.
class SectionList {
public:
    static constexpr int SectionRecordCapacity = 600;

    SectionList();

    // Appends an id. An id met again keeps its first position.
    void append(QStringView sectionId);
    void reserve(int count);
    // Marks the last id appended as one that may be long (a name index section lists every
    // appearance of a surname): the whole report's writing gives such a section a chunk of its own,
    // so that threads share a run of them rather than one thread writing them all.
    void markLastMayBeLong();
    // The first position from `from` on whose section may be long, or size() when none.
    int nextMayBeLong(int from) const;

    int size() const { return int(m_ends.size()); }
    bool isEmpty() const { return m_ends.empty(); }
    // The id at a position, as a string of its own.
    QString at(int position) const { return idAt(position).toString(); }
    // The id at a position, read in place: valid until the list changes.
    QStringView idAt(int position) const
    {
        const size_t start = position > 0 ? m_ends[size_t(position) - 1] : 0;
        return QStringView(m_text).sliced(qsizetype(start), qsizetype(m_ends[size_t(position)] - start));
    }

    // The position of an id; 0 when the id is unknown or there is no report.
    int SectionIndexOf(QStringView sectionId) const;
    bool contains(QStringView sectionId) const;

    // Keeps the record of a family-section id; an id already present keeps its first record.
    void setSectionRecord(const QString &sectionId, ReportSectionRec *record);
    // The record of a family-section id, or nullptr.
    ReportSectionRec *sectionRecord(const QString &sectionId) const;

    // Forgets the report: ids, positions and records.
    void clear();

private:
    // The slot of an id in m_slots; -1 when it has none yet (only while the table is not full).
    size_t findSlot(QStringView sectionId, size_t hash) const;
    void growSlots();

    // The ids one after another, and where each ends in m_text. The buffer grows in place where it can
    // (a string's storage is reallocated, not copied) as the ids are appended by the hundred thousand.
    QString m_text;
    std::vector<quint32> m_ends;
    // Where each id stands: an open-addressing table of the ids' first positions. A slot holds 32
    // bits of the id's hash above the position + 1 (0: empty), so other ids are passed over without
    // reading them. Links are resolved through it by the million in an export.
    std::vector<quint64> m_slots;
    size_t m_slotsUsed = 0;
    std::vector<int> m_mayBeLong; // positions, ascending
    QHash<QString, ReportSectionRec *> m_records;
};

} // namespace telvor
