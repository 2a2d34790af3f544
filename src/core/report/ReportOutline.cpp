/*
 * Lays out a report as a flat list of section ids plus a tree of contents items pointing into it.
 * BuildReportOutline clears the outline and runs one OutlineBuilder, which walks family sections
 * and their lines, surnames, records with their detailed citations, and loops, in report order.
 * Each id goes through add, which keeps the position list and the item lookup equally long and
 * works out the parent from the last item at each level. The walk also writes each visited line's
 * JumpID into the model. A stop request sets m_stopped, which later passes check.
 */
#include "ReportOutline.h"
#include "ReferenceAnalysis.h"

#include "AncestralLoops.h"
#include "ReportSections.h"
#include "model/DateFormatting.h"
#include "model/Model.h"
#include "texts/TextSource.h"

#include <QSet>

#include <algorithm>

namespace telvor {

namespace {

// How many counted steps pass between two calls of the keepGoing callback, so that its cost stays
// small beside the work.
constexpr int YieldEvery = 256;
constexpr QChar KeyJoiner = QChar(0x1C);
constexpr QChar FieldSeparator = QChar(0x1E);

// The heading ids of the sections of the fixed rows, by section type.
QString fixedHeadingId(QStringView type)
{
    if (type == SectionType::OthersRelated)
        return QStringLiteral("~TOTREL");
    if (type == SectionType::EveryoneElse)
        return QStringLiteral("~TELSE");
    if (type == SectionType::Everyone)
        return QStringLiteral("~TEVERY");
    if (type == SectionType::Unconnected)
        return QStringLiteral("~TUNCON");
    if (type == SectionType::NoOthersRelated)
        return QStringLiteral("~TNOREL");
    if (type == SectionType::NoOneElse)
        return QStringLiteral("~TNOELSE");
    return QString();
}

// The record types that have fixed places in the outline (the custom types are all the others).
bool isFixedRecordType(QStringView type)
{
    // INDI, FAM and TRLR are listed here although neither heading list names them; this keeps them
    // from being taken for custom types.
    static const QStringView fixed[] = {u"HEAD", u"SUBM", u"SUBN", u"INDI", u"FAM",  u"NOTE",
                                        u"OBJE", u"PLAC", u"SOUR", u"REPO", u"TRLR", u"UNDEF"};
    for (QStringView name : fixed)
        if (type == name)
            return true;
    return false;
}

} // namespace

int ReportOutline::treeItemAt(int position) const
{
    // Positions outside the list give -1, the same answer as a section without an item.
    return position >= 0 && position < int(m_itemOfPosition.size()) ? m_itemOfPosition[size_t(position)] : -1;
}

void ReportOutline::clear()
{
    m_sections.clear();
    m_items.clear();
    m_itemOfPosition.clear();
    m_stopped = false;
}

QString FamilySectionId(const ReportSectionRec &section)
{
    // The fixed rows come first because their ids need no person. For the others a missing person
    // leaves the key empty, and a missing family leaves out the joiner and family key.
    const QString fixed = fixedHeadingId(section.SectionType);
    if (!fixed.isEmpty())
        return fixed;
    const QString key = section.IndiLoc ? section.IndiLoc->IndiKey : QString();
    if (section.SectionType == SectionType::RelativesOf)
        return u'R' + key;
    if (section.SectionType == SectionType::DescendantsOnly)
        return u'T' + key;
    if (section.SectionType == SectionType::DescendantsOf)
        return section.FamLoc ? u'T' + key + KeyJoiner + section.FamLoc->FamKey : u'T' + key;
    return QStringLiteral("T???");
}

QString LineNumber(const ReportIndiRec &line)
{
    // Made to size in one string: a report holds one of these for every line, and writes many more.
    qsizetype digits = line.DesNum < 0 ? 2 : 1;
    // The count starts at one digit, or two places with a minus sign: 120 passes twice and gives
    // 3, -12 passes once and gives 3. Widening before abs keeps the most negative 32-bit number in
    // range.
    for (qint64 rest = std::abs(qint64(line.DesNum)); rest >= 10; rest /= 10)
        ++digits;
    // The section's id is read in place: a copy would count a reference to it, from every writing thread.
    const QStringView sectionId = line.ReportSection ? QStringView(line.ReportSection->SectionID) : QStringView();
    QString text;
    text.reserve(sectionId.size() + digits);
    text += sectionId;
    appendDecimal(text, line.DesNum);
    return text;
}

QString LineSectionId(const ReportIndiRec &line)
{
    const QString key = line.Loc ? line.Loc->IndiKey : QString();
    // A person may stand on several lines; the number keeps the ids of the further lines apart
    // from the plain one of the primary line.
    const QString number = line.PrimaryRef ? QString() : LineNumber(line);
    QString id;
    id.reserve(1 + key.size() + number.size());
    id += u'I';
    id += key;
    id += number;
    return id;
}

QStringView PersonKeyOfSectionId(QStringView sectionId)
{
    // The first letter is dropped, then the key runs through its second "@": "I@I5@12" gives
    // "@I5@". With fewer than two "@" the whole rest is returned.
    const QStringView rest = sectionId.isEmpty() ? sectionId : sectionId.mid(1);
    const qsizetype first = rest.indexOf(u'@');
    const qsizetype second = first < 0 ? -1 : rest.indexOf(u'@', first + 1);
    return second < 0 ? rest : rest.first(second + 1);
}

std::vector<RecordTypeHeading> RecordTypesBeforeLoops(Model &model, const TextSource &texts)
{
    std::vector<RecordTypeHeading> types = {{QStringLiteral("NOTE"), QStringLiteral("~HNOTE")},
                                            {QStringLiteral("OBJE"), QStringLiteral("~HOBJE")},
                                            {QStringLiteral("PLAC"), QStringLiteral("~HPLAC")},
                                            {QStringLiteral("REPO"), QStringLiteral("~HREPO")},
                                            {QStringLiteral("SOUR"), QStringLiteral("~HSOUR")}};
    // Without this flag no custom type is printed, so the walk over the types can be left out.
    if (texts.isCustomTextPrinted(QStringLiteral("~HDETA"))) {
        model.StructureTypeTree.ForEach([&](const auto &, Structure0Type *type) {
            if (type && !isFixedRecordType(type->SType))
                types.push_back({type->SType, QStringLiteral("~HDETA")});
        });
    }
    types.push_back({QStringLiteral("UNDEF"), QStringLiteral("~HUNDEF")});
    return types;
}

std::vector<RecordTypeHeading> RecordTypesAfterLoops()
{
    return {{QStringLiteral("HEAD"), QStringLiteral("~HHEAD")},
            {QStringLiteral("SUBM"), QStringLiteral("~HSUBM")},
            {QStringLiteral("SUBN"), QStringLiteral("~HSUBN")}};
}

bool IsRecordHeadingPrinted(const RecordTypeHeading &type, const TextSource &texts)
{
    if (!texts.isCustomTextPrinted(type.headingKey))
        return false;
    // A custom type needs both flags, the shared one for "~HDETA" and the one under its own tag;
    // the other types need just their heading's.
    return type.headingKey != u"~HDETA" || texts.isCustomTextPrinted(type.type);
}

// One pass over the report's sections and records that fills an outline.
class OutlineBuilder {
public:
    // Keeps references to everything passed in, so it must not outlive the call that makes it. The
    // level memory carries over between passes, which makes one builder good for one build.
    OutlineBuilder(ReportOutline &outline, Model &model, const TextSource &texts, const OutlineOptions &options)
        : m_outline(outline), m_model(model), m_texts(texts), m_options(options)
    {
    }

    void build(const AncestralLoops &loops);

private:
    // Adds an id; with a level above 0 also a tree item at that nesting level.
    void add(const QString &id, int level);
    void addWithoutItem(const QString &id) { add(id, 0); }
    bool keepGoing(int &counter);
    void addFamilySections();
    void addNameIndex();
    void addRecordType(const RecordTypeHeading &type);
    void addCitationsOf(const QString &type, const Structure0 &record, int &counter);

    ReportOutline &m_outline;
    Model &m_model;
    const TextSource &m_texts;
    const OutlineOptions &m_options;
    std::vector<int> m_lastAt{-1}; // the last item made at each nesting level (index 0 unused)
};

bool OutlineBuilder::keepGoing(int &counter)
{
    // The callback is asked at every 256th step of the given counter; without a callback the build
    // runs to its end. On false the caller has to return by itself.
    if (++counter % YieldEvery != 0 || !m_options.keepGoing)
        return true;
    if (m_options.keepGoing())
        return true;
    m_outline.m_stopped = true;
    return false;
}

void OutlineBuilder::add(const QString &id, int level)
{
    // Taken before the append, so it is the index of the new id.
    const int position = m_outline.m_sections.size();
    m_outline.m_sections.append(id);
    int item = -1;
    if (level > 0) {
        // A level may be asked for that has no parent yet; the item then moves up beneath the
        // deepest one there is. Asking for level 5 when only levels 1 and 2 have items gives
        // parent level 2 and an item at level 3.
        int parentLevel = std::min<int>(level - 1, int(m_lastAt.size()) - 1);
        while (parentLevel > 0 && m_lastAt[size_t(parentLevel)] < 0)
            --parentLevel;
        const int parent = parentLevel > 0 ? m_lastAt[size_t(parentLevel)] : -1;
        item = int(m_outline.m_items.size());
        m_outline.m_items.push_back({position, parentLevel + 1, parent});
        // An item ends every deeper run above it.
        m_lastAt.resize(size_t(parentLevel + 2), -1);
        // After the resize this is the last slot. An item at level 3 following one at level 4
        // drops the latter, so the next deeper item cannot hang under a finished branch.
        m_lastAt[size_t(parentLevel + 1)] = item;
    }
    // Pushed for entries without an item too, as -1; otherwise every later position would look up
    // the wrong item.
    m_outline.m_itemOfPosition.push_back(item);
}

void OutlineBuilder::addFamilySections()
{
    int counter = 0;
    for (ReportSectionRec *section = m_model.FirstReportSection; section; section = section->NextReportSection) {
        if (!keepGoing(counter))
            return;
        const QString id = FamilySectionId(*section);
        m_outline.m_sections.setSectionRecord(id, section);
        add(id, section->Level == 1 ? 1 : 2);
        QString previousNumber;
        QString groupId;
        bool first = true;
        for (ReportIndiRec *line = section->FirstReportLineLoc; line; line = line->NextLineLoc) {
            // One section may hold most of the lines (everyone else, the unconnected): lines count too.
            if (!keepGoing(counter))
                return;
            const QString number = LineNumber(*line);
            const QString lineId = LineSectionId(*line);
            if (first || number != previousNumber) {
                groupId = lineId;
                // Lines nest below their section: depth 1 asks for level 3, which add turns into 2
                // under a top-level section. A depth of 0 or less gives an id but no tree item.
                add(lineId, line->Depth > 0 ? line->Depth + 2 : 0);
            } else {
                addWithoutItem(lineId);
            }
            // All lines of a run with equal numbers get the id of the run's first line, so a jump
            // to any of them lands at the start of the group.
            line->JumpID = groupId;
            previousNumber = number;
            first = false;
        }
    }
}

void OutlineBuilder::addNameIndex()
{
    if (!m_texts.isCustomTextPrinted(QStringLiteral("~HNAME")) || m_model.NameIndexTree.IsEmpty())
        return;
    add(QStringLiteral("~HNAME"), 1);
    QString previous;
    bool first = true;
    int counter = 0;
    bool stopped = false;
    // ForEach offers no way out from inside, so after a stop the flag turns the remaining calls
    // into immediate returns.
    m_model.NameIndexTree.ForEach([&](const QString &key, NameIndexDataRec *) {
        if (stopped || !keepGoing(counter)) {
            stopped = true;
            return;
        }
        // The surname is the second field of the key. It is compared with the one just before, so
        // equal surnames must stand next to each other in the index to share one section.
        const QString surname = key.section(FieldSeparator, 1, 1);
        // An index may begin with an empty surname, which equals the initial `previous`; `first`
        // makes sure it still gets its section.
        if (first || surname != previous) {
            add(QStringLiteral("N+") + surname, 2);
            m_outline.m_sections.markLastMayBeLong();
        }
        previous = surname;
        first = false;
    });
}

void OutlineBuilder::addCitationsOf(const QString &type, const Structure0 &record, int &counter)
{
    // A detailed citation's key is the record's key part, the citing tag and value, a carriage return
    // and the detail lines; a place's is its whole name before the carriage return.
    const QString prefix = RecordKeyPart(record.SKey);
    QSet<QString> details; // one sub-entry per distinct detail text
    const auto end = m_model.CitationTree.end();
    // Starts at the first key not below the prefix and ends at the first one without it, which
    // relies on the tree's sorted order to keep the record's citations together.
    for (auto at = m_model.CitationTree.LowerBound(prefix); at != end; ++at) {
        if (!keepGoing(counter))
            return;
        const QString &key = at.key();
        if (!key.startsWith(prefix))
            break;
        const Citation *citation = at.item();
        if (!citation || !HasCitationDetails(key))
            continue;
        // Tied citations name their record; an untied one counts when the details follow the key part.
        if (citation->StructLoc ? citation->StructLoc != &record : key.at(prefix.size()) != u'\r')
            continue;
        // References of either kind are enough to keep a citation. This comes before the duplicate
        // check, so an unreferenced citation does not use up its text for a later one.
        if (citation->NumRefs <= 0 && citation->NumHiddenRefs <= 0)
            continue;
        if (details.contains(citation->CText))
            continue;
        details.insert(citation->CText);
        add(type + u'!' + key, 3);
    }
}

void OutlineBuilder::addRecordType(const RecordTypeHeading &heading)
{
    if (m_outline.m_stopped || !IsRecordHeadingPrinted(heading, m_texts))
        return;
    const Structure0Type *type = m_model.StructureTypeTree.Lookup(heading.type);
    if (!type || type->StructOrder.isEmpty())
        return;
    // Added before any record is looked at, so the heading stands even when none of them turns out
    // visible. Custom types get an id of their own here, "~H" plus the tag, though they share one
    // heading key.
    add(QStringLiteral("~H") + heading.type, 1);
    const bool alwaysVisible = heading.type == u"HEAD" || heading.type == u"SUBM" || heading.type == u"SUBN";
    // A copy, so that the sort below leaves the model's own order alone.
    QStringList order = type->StructOrder;
    if (heading.type == u"HEAD") {
        // Header records are named by input number: input 10 comes after input 9, not after input 1.
        std::stable_sort(order.begin(), order.end(), [](const QString &a, const QString &b) {
            // Compares the part after the first "!" as a number; a part that is no number counts
            // as 0, and the stable sort keeps such keys in their given order.
            return a.section(u'!', 1).toInt() < b.section(u'!', 1).toInt();
        });
    }
    QString previousGroup;
    bool first = true;
    int counter = 0;
    for (const QString &key : order) {
        if (!keepGoing(counter))
            return;
        const Structure0 *record = m_model.StructureTree.Lookup(key);
        if (!record)
            continue;
        // Neighbouring records with the same group share one entry. For _EVDEF the group is the
        // text between the first and second "#": "a#b#c" gives "b".
        QString group;
        if (heading.type == u"PLAC")
            group = record->SKey;
        else if (heading.type == u"_EVDEF")
            group = record->SKey.section(u'#', 1, 1);
        else
            group = record->SNum;
        const bool sameGroup = !first && group == previousGroup;
        // Remembered before the visibility test, so the first record found in a run decides for
        // the whole run.
        previousGroup = group;
        first = false;
        if (sameGroup)
            continue;
        const bool visible = alwaysVisible || record->NumRefs > 0 || m_options.everyoneElseChecked;
        if (!visible)
            continue;
        // A sub-record (group key with "-") nests under the record above it.
        add(record->SKey, heading.type != u"PLAC" && group.contains(u'-') ? 3 : 2);
        // The level test above leaves places out because a place name may itself hold a hyphen.
        // Citations follow directly after their record, since add hangs them under the last level
        // 2 or 3 item.
        if (heading.type != u"HEAD")
            addCitationsOf(heading.type, *record, counter);
    }
}

void OutlineBuilder::build(const AncestralLoops &loops)
{
    // Room for one id per section and line plus some headings; names and records may go beyond it,
    // and the lists then grow as usual.
    const int expected = int(m_model.ReportSectionCount + m_model.ReportLineCount()) + 64;
    m_outline.m_sections.reserve(expected);
    m_outline.m_itemOfPosition.reserve(size_t(expected));
    if (m_texts.isCustomTextPrinted(QStringLiteral("~HTOR")))
        add(QStringLiteral("H"), 1);
    if (m_texts.isCustomTextPrinted(QStringLiteral("~HTOFC")))
        add(QStringLiteral("T"), 1);
    addFamilySections();
    if (!m_outline.m_stopped)
        addNameIndex();
    if (!m_outline.m_stopped) {
        for (const RecordTypeHeading &type : RecordTypesBeforeLoops(m_model, m_texts))
            addRecordType(type);
        // Loop entries are numbered from 1, "L+1" to "L+" and the loop count, and are added only
        // together with their heading.
        if (!loops.isEmpty() && m_texts.isCustomTextPrinted(QStringLiteral("~HLOOPS"))) {
            add(QStringLiteral("L"), 1);
            for (int n = 1; n <= loops.loopCount(); ++n)
                add(QStringLiteral("L+") + QString::number(n), 2);
        }
        for (const RecordTypeHeading &type : RecordTypesAfterLoops())
            addRecordType(type);
    }
    if (m_texts.isCustomTextPrinted(QStringLiteral("~HBOR")))
        add(QStringLiteral("B"), 1);
}

void BuildReportOutline(ReportOutline &outline, Model &model, const TextSource &texts, const AncestralLoops &loops,
                        const OutlineOptions &options)
{
    // The builder only appends, so ids, items and the stop flag of an earlier build have to go
    // first.
    outline.clear();
    OutlineBuilder(outline, model, texts, options).build(loops);
}

} // namespace telvor
