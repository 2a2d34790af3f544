#pragma once

#include "SectionList.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

// The report's outline: the ordered section ids, each family-section id's record, and the items of
// the contents tree, built once per report from the chosen sections, the name index, the records and
// the ancestral loops.
namespace telvor {

class AncestralLoops;
class Model;
class TextSource;
struct ReportIndiRec;
struct ReportSectionRec;

// One item of the contents tree, as plain data: the desktop program's tree and the command line's
// outline read these. Labels are not kept: SectionLabel computes them when shown, so a changed text
// shows without rebuilding the outline.
struct OutlineItem {
    int position = 0; // of the item's section in the section list
    int level = 1;    // nesting depth, 1 at the top
    int parent = -1;  // index of the parent item in the tree items; −1 at the top
};

// Ownership: the outline owns its ids and tree items; the section records it maps to belong to the
// model's report store, so whoever owns the outline clears it when the model's report is cleared
// (Model::AddReportClearHook), as the section list requires.
class ReportOutline {
public:
    SectionList &sections() { return m_sections; }
    const SectionList &sections() const { return m_sections; }
    const std::vector<OutlineItem> &treeItems() const { return m_items; }
    // The tree item of a section's position, or −1 for an entry without one (a spouse line that
    // shares its number, the head couple of a family section).
    int treeItemAt(int position) const;
    // Whether building stopped early at a stop request; the outline then holds what was built.
    bool stopped() const { return m_stopped; }

    void clear();

private:
    friend class OutlineBuilder;
    SectionList m_sections;
    std::vector<OutlineItem> m_items;
    std::vector<int> m_itemOfPosition; // tree item per position, −1 for none
    bool m_stopped = false;
};

// What the outline is built from besides the model and the texts.
struct OutlineOptions {
    // The Families list's "Everyone Else" row is checked: every record is visible, referred to or not.
    bool everyoneElseChecked = false;
    // Asked every 1024 sections and name-index entries; false stops the building.
    std::function<bool()> keepGoing;
};

// The id of a family section ("R" / "T" + person key, a family adding U+001C + its key; "~T…" for the
// headings of the fixed rows; "T???" for an unknown type).
QString FamilySectionId(const ReportSectionRec &section);
// The number of a report line: its section's SectionID followed by the line's DesNum.
QString LineNumber(const ReportIndiRec &line);
// The id of a report line's entry: "I" + person key, followed by the line's number unless the line
// is the person's primary one.
QString LineSectionId(const ReportIndiRec &line);
// The person key a section id names ("I", "T" or "R" + key, cut at the key's second "@").
QStringView PersonKeyOfSectionId(QStringView sectionId);

// Builds the outline anew from the model's report sections (sets every line's JumpID to the id of
// its number group). The record entries follow the record order of each type (StructOrder).
void BuildReportOutline(ReportOutline &outline, Model &model, const TextSource &texts, const AncestralLoops &loops,
                        const OutlineOptions &options = {});

// The record types whose sections follow the name index, with the key of each heading's text: the
// fixed ones, then the custom ones in name order, then the undefined records; and after the loops
// the header, submitter and submission records.
struct RecordTypeHeading {
    QString type;
    QString headingKey; // "~HNOTE", …; "~HDETA" for a custom type
};
std::vector<RecordTypeHeading> RecordTypesBeforeLoops(Model &model, const TextSource &texts);
std::vector<RecordTypeHeading> RecordTypesAfterLoops();
// Whether a record type's heading is printed: its heading text's flag (for a custom type also its
// own tag entry's).
bool IsRecordHeadingPrinted(const RecordTypeHeading &type, const TextSource &texts);

} // namespace telvor
