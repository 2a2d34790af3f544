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
// Ownership: the ids are copies (QString shares their text). The section records belong to the
// model's report store: whoever owns the list clears it from a report-clear hook of the model
// (Model::AddReportClearHook), so that no record outlives its store here.
class SectionList {
public:
    static constexpr int SectionRecordCapacity = 600;

    SectionList();

    // Appends an id. An id met again keeps its first position.
    void append(const QString &sectionId);
    void reserve(int count);

    int size() const { return int(m_ids.size()); }
    bool isEmpty() const { return m_ids.empty(); }
    const QString &at(int position) const { return m_ids[size_t(position)]; }
    const std::vector<QString> &ids() const { return m_ids; }

    // The position of an id; 0 when the id is unknown or there is no report.
    int SectionIndexOf(const QString &sectionId) const;
    bool contains(const QString &sectionId) const;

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

    std::vector<QString> m_ids;
    // Where each id stands: an open-addressing table of the ids' first positions. A slot holds 32
    // bits of the id's hash above the position + 1 (0: empty), so other ids are passed over without
    // reading them. Links are resolved through it by the million in an export.
    std::vector<quint64> m_slots;
    size_t m_slotsUsed = 0;
    QHash<QString, ReportSectionRec *> m_records;
};

} // namespace telvor
