#pragma once

#include "model/Names.h"
#include "texts/TagOrder.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

// The choice of the report's sections and of the lines each family section holds: every person of
// the checked inputs is placed in full once (the line's PrimaryRef; later lines refer to it) and
// every family is expanded into its descendants once.
namespace telvor {

class Model;
class TextSource;
struct Fam;
struct Indi;
struct ReportIndiRec;
struct ReportSectionRec;

// The SectionType of each kind of section; level 1 are headings, level 2 hold lines.
namespace SectionType {
inline constexpr QStringView RelativesOf = u"RelativesOf";
inline constexpr QStringView DescendantsOnly = u"DescendantsOnly";
inline constexpr QStringView DescendantsOf = u"DescendantsOf";
inline constexpr QStringView OthersRelated = u"Others Related Through Marriage";
inline constexpr QStringView NoOthersRelated = u"There are No Others Related Through Marriage";
inline constexpr QStringView Everyone = u"Everyone";
inline constexpr QStringView EveryoneElse = u"EveryoneElse";
inline constexpr QStringView Unconnected = u"Unconnected Individuals";
inline constexpr QStringView NoOneElse = u"There is No One Else";
} // namespace SectionType

// The role of a line (ReportIndiRec::SpouseNum); a further marriage's spouse gets its number 2, 3, ….
namespace LineRole {
inline constexpr int Descendant = 0;
inline constexpr int FirstSpouse = -1;
inline constexpr int RepeatedDescendant = -2;
inline constexpr int SpouseRepeated = -3;
inline constexpr int SpousePartner = -4;
inline constexpr int HeadSpouse = 1;
} // namespace LineRole

// How the families around a chosen person become sections (the stored "WithinFamilies" value).
enum class FamilyOrdering { DownFromAncestors = 0, SurnameOrder = 1, UpToAncestors = 2, DescendantsOnly = 3 };

// The row codes of the Families list's fixed rows.
inline constexpr QStringView RelatedThroughMarriageCode = u"RM";
inline constexpr QStringView EveryoneCode = u"E";
inline constexpr QStringView EveryoneElseCode = u"EE";

// One row of the Families list as the selection reads it.
struct FamiliesRow {
    QString IndiID; // a person key, or one of the codes above
    int FamNum = 0;
    QString FamID;
    bool Checked = true;
    bool StruckOut = false;
};

// What the selection is made from besides the model.
struct SectionSelection {
    QList<FamiliesRow> rows;
    FamilyOrdering ordering = FamilyOrdering::DownFromAncestors;
    // The section id prefix for a family number and id; FamID + "-" when not given.
    std::function<QString(int famNum, const QString &famId)> sectionId;
    // Whether the input of this number is checked; every input when not given.
    std::function<bool(int inputNumber)> isInputChecked;
};

// Where a long selection reports back. Each may be left empty.
struct SectionBuildHooks {
    // A row that is processed begins (its index in the rows).
    std::function<void(int row)> rowStarted;
    // Called once per family expanded and every few thousand people looked at; false stops the
    // selection, which leaves the sections made so far.
    std::function<bool()> keepGoing;
    // A warning for the user ("Internal Error: …").
    std::function<void(const QString &text)> warning;
};

struct SectionBuildResult {
    int maxDepth = 0;
    qint64 lineCount = 0;
    bool stopped = false;
};

// The input number of a person key: the digits before its first "@" (-1 when there are none).
int InputNumberOfKey(QStringView key);

// Builds the sections into the model's (cleared) report state. The descendant numbers (DesNum) run
// on through all sections of one Families row, so that a number names one line within its row's
// section id; the unconnected people, who have a section id of their own, are numbered from 1.
SectionBuildResult BuildReportSections(Model &model, const TextSource &texts, const SectionSelection &selection,
                                       const SectionBuildHooks &hooks = {});

// The steps of the selection, for the driver and for tests. One builder serves one report.
class ReportSectionBuilder {
public:
    ReportSectionBuilder(Model &model, const TextSource &texts, SectionBuildHooks hooks = {});

    void setSectionIdBuilder(std::function<QString(int, const QString &)> sectionId) { m_sectionId = std::move(sectionId); }
    void setInputChecked(std::function<bool(int)> isInputChecked) { m_inputChecked = std::move(isInputChecked); }

    // The family number and id of the row being processed; restarts the descendant numbers.
    void SetCurrentFamily(int famNum, const QString &famId);

    // A chosen person's heading and family sections, filled.
    void SelectForPerson(const QString &key, FamilyOrdering ordering);
    // The families an upward walk from person reaches: added as sections (down from ancestors, up to
    // ancestors, descendants only) or collected for sorting (surname order).
    void AncestorWalk(Indi *person, FamilyOrdering ordering);
    // The ancestry of those who married into the families written so far.
    void SelectRelatedThroughMarriage();
    // Everyone not yet placed who has a family; code is "E" or "EE". True while the heading is
    // still to be written.
    bool SelectEveryoneElse(QStringView code);
    // Everyone still not placed, sorted by surname and name, in one section.
    void SelectUnconnected(QStringView code, bool headerPending);
    // Fills every family section from `from` on that has no lines yet.
    void FillSections(ReportSectionRec *from);
    // Writes the descendants of family below the current line.
    void WriteDescendants(Fam *family, int depth, int &childCounter);

    ReportSectionRec *AddReportSection(int level, QStringView sectionType, Indi *person, Fam *family);
    ReportIndiRec *AddReportLine(Indi *person, int depth, int role, int childNum);
    // The last line shows spouse and family, and is the line of that family.
    void AttachSpouse(Indi *spouse, Fam *family);

    bool stopped() const { return m_stopped; }
    int maxDepth() const { return m_maxDepth; }
    qint64 lineCount() const { return m_lineCount; }

private:
    struct WalkStep {
        TIndiFam *nextParents;
        TIndiFam *nextSpouse;
    };
    struct CollectedFamily {
        Fam *family;
        QCollatorSortKey key;
    };

    bool keepGoing();
    bool inputChecked(const Indi &person);
    ReportSectionRec *sectionsAfter(ReportSectionRec *remembered) const;
    void collect(Fam *family);
    void addCollectedSections();
    void walkUpToAncestors(Indi *chosen);
    QString sectionTitle(QStringView sectionType, Indi *person, Fam *family) const;
    QString coupleNames(Indi *person, Fam *family) const;

    Model &m_model;
    const TextSource &m_texts;
    PersonNames m_names;
    TTagOrder m_order;
    SectionBuildHooks m_hooks;
    std::function<QString(int, const QString &)> m_sectionId;
    std::function<bool(int)> m_inputChecked;

    int m_famNum = 0;
    QString m_famId;
    int m_desCounter = 0;
    QString m_sectionIdPrefix; // of the current family, made when its first family section is added
    bool m_sectionIdKnown = false;
    ReportSectionRec *m_section = nullptr; // the section lines go to
    ReportIndiRec *m_lastLine = nullptr;   // its last line
    int m_maxDepth = 0;
    qint64 m_lineCount = 0;
    bool m_stopped = false;
    std::vector<CollectedFamily> m_collected;
    std::vector<WalkStep> m_walk; // kept between walks: everyone else walks from every person
};

} // namespace telvor
