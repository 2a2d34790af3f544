// The organize state to and from the settings store, one section at a time: what an organize file,
// a numbering file, a merge or the registry holds of it.
#include "OrganizeState.h"

#include "SettingsStore.h"
#include "texts/CustomTextTable.h"

#include <algorithm>

namespace telvor {

namespace {

// Section names as they stand in the store. Loading and setting share them, so changing one cuts
// off the files already written.
const QString backSection = QStringLiteral("BackHist");
const QString forwardSection = QStringLiteral("ForwardHist");
const QString instantOrgSection = QStringLiteral("InstantOrgHist");
const QString gedcomSection = QStringLiteral("GEDCOM Files");
const QString familiesSection = QStringLiteral("Families");
const QString numberingSection = QStringLiteral("Numbering");
const QString tagSection = QStringLiteral("Tag");
const QString reportOptionsSection = QStringLiteral("ReportOptions");

// A history menu holds a handful of entries; a larger count in a hand-edited file is not one.
constexpr int maxInstantOrgCount = 1000;

// Numbered value names, such as "File3" from "File" and 3.
QString numbered(const char *name, int n) { return QLatin1String(name) + QString::number(n); }

// One section as Load reads it: in registry mode every value is missing.
class SectionReader {
public:
    // Keeps a reference to the store, which must outlive the reader.
    SectionReader(const TElIniFile &store, const QString &section)
        : m_store(store), m_section(section), m_registry(store.isRegistryMode())
    {
    }
    // The numbered lists are read until this gives false, so in registry mode those loops end at
    // once.
    bool exists(const QString &name) const { return !m_registry && m_store.ValueExists(m_section, name); }
    QString string(const QString &name, const QString &fallback = QString()) const
    {
        return m_registry ? fallback : m_store.ReadString(m_section, name, fallback);
    }
    int integer(const QString &name, int fallback) const
    {
        return m_registry ? fallback : m_store.ReadInteger(m_section, name, fallback);
    }
    bool boolean(const QString &name, bool fallback) const
    {
        return m_registry ? fallback : m_store.ReadBool(m_section, name, fallback);
    }

private:
    const TElIniFile &m_store;
    QString m_section;
    bool m_registry;
};

// One section as Set writes it: deleted first (in either mode), then the values that differ from
// their defaults (in text-file mode only).
class SectionWriter {
public:
    // Creating a writer is what erases the section, even if no value follows. Without that, going
    // from five families to three would leave "Family4" and "Family5" behind, and the next load
    // would read them too.
    SectionWriter(TElIniFile &store, const QString &section)
        : m_store(store), m_section(section), m_registry(store.isRegistryMode())
    {
        m_store.EraseSection(section);
    }
    // A value equal to its fallback is left out, so loading must use the same fallback or the
    // value changes on the way through the file.
    void string(const QString &name, const QString &value, const QString &fallback = QString())
    {
        if (!m_registry && value != fallback)
            m_store.WriteString(m_section, name, value);
    }
    void integer(const QString &name, int value, int fallback)
    {
        if (!m_registry && value != fallback)
            m_store.WriteInteger(m_section, name, value);
    }
    void boolean(const QString &name, bool value, bool fallback)
    {
        if (!m_registry && value != fallback)
            m_store.WriteBool(m_section, name, value);
    }
    // For flags that are to stand in the file even at their default.
    void alwaysBoolean(const QString &name, bool value)
    {
        if (!m_registry)
            m_store.WriteBool(m_section, name, value);
    }

private:
    TElIniFile &m_store;
    QString m_section;
    bool m_registry;
};

// The changed texts of one list: for every row whose key the table knows and whose text or print
// flag differs from the built-in one, "Name"+n, and "Text"+n and "Print"+n where they differ.
template <typename Rows>
void setChangedTexts(SectionWriter &out, const CustomTextTable &texts, const Rows &rows, int keyColumn, int textColumn)
{
    // Counts the rows written, not the rows seen: loading stops at the first missing "Name", so
    // the numbers must run without gaps.
    int n = 0;
    for (const GridRow &row : rows) {
        const QString key = row.cell(keyColumn);
        const TTagInfo *e = texts.find(key);
        if (!e || key.startsWith(u'+'))
            continue;
        const QString text = row.cell(textColumn);
        if (text == e->DefaultTagText && row.checked == e->DefaultTagPrint)
            continue;
        ++n;
        out.string(numbered("Name", n), key);
        // Only the parts that differ are written: a row with its built-in text but a changed print
        // flag gives "Name" and "Print" without "Text".
        out.string(numbered("Text", n), text, e->DefaultTagText);
        out.boolean(numbered("Print", n), row.checked, e->DefaultTagPrint);
    }
}

} // namespace

// Any word other than exactly "Load" or "Set" does nothing. An empty section name stands for all
// sections.
void OrganizeState::LoadSetOrganizeInfo(TElIniFile &store, const QString &loadOrSet, const QString &section)
{
    if (loadOrSet == u"Load")
        loadSections(store, section);
    else if (loadOrSet == u"Set")
        setSections(store, section);
}

// Writes one named section, or all of them for an empty name. The GEDCOM files and families have
// no name of their own here and are written only with everything else; an unknown name writes
// nothing.
void OrganizeState::setSections(TElIniFile &store, const QString &section) const
{
    const bool all = section.isEmpty();
    if (all || section == u"BackForward") {
        SectionWriter back(store, backSection);
        // The histories are numbered from 0, unlike the other lists, and loading starts at 0 as
        // well.
        for (int i = 0; i < m_lists.backHistory.size(); ++i)
            back.string(numbered("Prev", i), m_lists.backHistory[i]);
        SectionWriter forward(store, forwardSection);
        for (int i = 0; i < m_lists.forwardHistory.size(); ++i)
            forward.string(numbered("Next", i), m_lists.forwardHistory[i]);
    }
    if (all || section == u"InstantOrgHist") {
        SectionWriter out(store, instantOrgSection);
        // An empty caption is not written, so the end of this list cannot be told from a missing
        // entry; the count gives it instead, and a gap reads back as an empty caption.
        out.integer(QStringLiteral("Count"), int(m_lists.instantOrgHistory.size()), 0);
        for (int k = 1; k <= m_lists.instantOrgHistory.size(); ++k)
            out.string(numbered("Caption", k), m_lists.instantOrgHistory[k - 1]);
    }
    if (all) {
        SectionWriter out(store, gedcomSection);
        int n = 0;
        for (const GridRow &row : m_lists.gedcoms) {
            // Hidden rows are skipped before counting, so the files stay numbered without gaps. A
            // hidden second row makes the third one "File2".
            if (row.hidden)
                continue;
            ++n;
            const QString id = row.cell(GedcomColumn::ID);
            out.string(numbered("File", n), row.cell(GedcomColumn::File));
            out.string(numbered("Path", n), row.cell(GedcomColumn::Path));
            out.string(numbered("ID", n), id);
            // The page number is left out when it equals the place in the list: a third file with
            // page "3" writes none, and loading fills in 3 again.
            out.string(numbered("PageNum", n), row.cell(GedcomColumn::PageNum), QString::number(n));
            // Left out when it equals the ID, which loading takes as the fallback.
            out.string(numbered("DefaultID", n), row.cell(GedcomColumn::DefaultID), id);
            out.string(numbered("CONC", n), row.cell(GedcomColumn::CONC));
            out.boolean(numbered("Checked", n), row.checked, true);
        }
    }
    if (all) {
        SectionWriter out(store, familiesSection);
        const GridList &families = m_lists.families;
        // Only the family rows are numbered; the two fixed rows follow under names of their own.
        for (int row = 0; row < relatedThroughMarriageRow(); ++row) {
            const int n = row + 1;
            const GridRow &r = families[row];
            out.string(numbered("Family", n), r.cell(FamilyColumn::FamilyOf));
            out.string(numbered("GEDCOM", n), r.cell(FamilyColumn::Gedcom));
            // Written but not read back: loadSections has UpdateFamiliesListNumbers count the
            // families anew.
            out.string(numbered("Num", n), r.cell(FamilyColumn::Num));
            out.string(numbered("ID", n), r.cell(FamilyColumn::ID));
            // Unlike with the GEDCOM files, this is written even when it equals the ID.
            out.string(numbered("DefaultID", n), r.cell(FamilyColumn::DefaultID));
            out.string(numbered("IndiID", n), r.cell(FamilyColumn::IndiID));
            out.boolean(numbered("Checked", n), r.checked, true);
            out.boolean(numbered("StrikedOut", n), r.strikedOut, false);
        }
        out.string(QStringLiteral("RMID"), families.cell(relatedThroughMarriageRow(), FamilyColumn::ID),
                   RelatedThroughMarriageKey());
        out.alwaysBoolean(QStringLiteral("RMChecked"), families[relatedThroughMarriageRow()].checked);
        // While the row stands for everyone, its automatic id differs from this fallback and is
        // therefore written.
        out.string(QStringLiteral("EEID"), families.cell(everyoneElseRow(), FamilyColumn::ID), EveryoneElseKey());
        out.alwaysBoolean(QStringLiteral("EEChecked"), families[everyoneElseRow()].checked);
    }
    // The registry check stands outside the writer because creating one erases the section: in
    // registry mode the stored numbering is left untouched, while the other sections are emptied.
    if ((all || section == u"Numbering") && !store.isRegistryMode()) {
        SectionWriter out(store, numberingSection);
        // The defaults come from the member initializers of NumberingSettings. Changing one there
        // also changes what files mean that leave the value out.
        const NumberingSettings defaults;
        const NumberingSettings &now = m_lists.numbering;
        out.integer(QStringLiteral("WithinFamilies"), now.withinFamiliesValue(), defaults.withinFamiliesValue());
        out.integer(QStringLiteral("IncludeFamilies"), now.includeFamiliesValue(), defaults.includeFamiliesValue());
        out.integer(QStringLiteral("FamilyIDLength"), now.familyIdLength, defaults.familyIdLength);
        out.integer(QStringLiteral("IDFormat"), now.idFormatValue(), defaults.idFormatValue());
    }
    if (all || section == u"Tags") {
        SectionWriter out(store, tagSection);
        setChangedTexts(out, m_texts, m_lists.tags, TagColumn::Tag, TagColumn::Text);
    }
    if (all || section == u"ReportOptions") {
        SectionWriter out(store, reportOptionsSection);
        setChangedTexts(out, m_texts, m_lists.customTexts, CustomTextColumn::Tag, CustomTextColumn::DisplayAs);
    }
}

// Reads what setSections writes, under the same section names. Lists read from a section of their
// own are emptied first, so a missing section, or registry mode, leaves them empty; tags and
// report texts are laid over existing rows instead.
void OrganizeState::loadSections(const TElIniFile &store, const QString &section)
{
    const bool all = section.isEmpty();
    if (all || section == u"BackForward") {
        const auto readHistory = [&](const QString &name, const char *prefix, QStringList &captions) {
            const SectionReader in(store, name);
            captions.clear();
            // There is no stored count for a history; the first missing number ends it.
            for (int j = 0; in.exists(numbered(prefix, j)); ++j)
                captions.append(in.string(numbered(prefix, j)));
        };
        readHistory(backSection, "Prev", m_lists.backHistory);
        readHistory(forwardSection, "Next", m_lists.forwardHistory);
    }
    if (all || section == u"InstantOrgHist") {
        const SectionReader in(store, instantOrgSection);
        // A negative count becomes 0 and one above the limit is cut to it, which bounds the loop
        // below.
        int count = std::clamp(in.integer(QStringLiteral("Count"), 0), 0, maxInstantOrgCount);
        // An odd count loses its last entry: 7 becomes 6.
        count -= count % 2; // the entries come in pairs
        m_lists.instantOrgHistory.clear();
        for (int k = 1; k <= count; ++k)
            m_lists.instantOrgHistory.append(in.string(numbered("Caption", k)));
    }
    if (all) {
        const SectionReader in(store, gedcomSection);
        GridList &gedcoms = m_lists.gedcoms;
        gedcoms.clear();
        // Only checked files get a running number: checked, unchecked, checked gives "1", an empty
        // cell and "2".
        int checkedSoFar = 0;
        for (int n = 1; in.exists(numbered("File", n)); ++n) {
            const QString id = in.string(numbered("ID", n));
            const bool checked = in.boolean(numbered("Checked", n), true);
            GridRow row = NewGedcomRow(in.string(numbered("File", n)), in.string(numbered("Path", n)), id,
                                       in.string(numbered("PageNum", n), QString::number(n)),
                                       in.string(numbered("DefaultID", n), id), in.string(numbered("CONC", n)),
                                       checked);
            row.setCell(GedcomColumn::Num, checked ? QString::number(++checkedSoFar) : QString());
            gedcoms.append(std::move(row));
        }
    }
    if (all) {
        const SectionReader in(store, familiesSection);
        GridList &families = m_lists.families;
        families.clear();
        // A missing "Family" number ends the list, even if later ones exist.
        for (int n = 1; in.exists(numbered("Family", n)); ++n) {
            const QString id = in.string(numbered("ID", n));
            // Without a stored DefaultID the id itself is taken, which marks it as automatic, so a
            // later change of the id length replaces it.
            families.append(NewFamilyRow(in.string(numbered("Family", n)), in.string(numbered("GEDCOM", n)), id,
                                         in.string(numbered("IndiID", n)), in.string(numbered("DefaultID", n), id),
                                         in.boolean(numbered("Checked", n), true),
                                         in.boolean(numbered("StrikedOut", n), false)));
        }
        // The fixed rows are not stored as families, so they are added here even when the section
        // is missing. They must come last and in this order, and both must be there before
        // UpdateFamiliesListNumbers runs, as it changes them.
        families.append(FixedFamilyRow(m_texts.GetCustomText(QStringLiteral("~TOTREL")),
                                       in.string(QStringLiteral("RMID"), RelatedThroughMarriageKey()),
                                       RelatedThroughMarriageKey(), in.boolean(QStringLiteral("RMChecked"), true)));
        // Starts out as "everyone else"; the call below turns it into "everyone" if no family
        // counts.
        families.append(FixedFamilyRow(m_texts.GetCustomText(QStringLiteral("~TELSE")),
                                       in.string(QStringLiteral("EEID"), EveryoneElseKey()), EveryoneElseKey(),
                                       in.boolean(QStringLiteral("EEChecked"), true)));
        UpdateFamiliesListNumbers();
    }
    // In registry mode the current numbering stays. Without this check the reader would return
    // only defaults and they would overwrite it.
    if ((all || section == u"Numbering") && !store.isRegistryMode()) {
        const SectionReader in(store, numberingSection);
        const NumberingSettings defaults;
        // A value missing from the file gives its default rather than the current setting, so a
        // file without this section resets the numbering. Values out of range are handled by
        // fromValues.
        LoadNumberingSettings(NumberingSettings::fromValues(
            in.integer(QStringLiteral("WithinFamilies"), defaults.withinFamiliesValue()),
            in.integer(QStringLiteral("IncludeFamilies"), defaults.includeFamiliesValue()),
            in.integer(QStringLiteral("IDFormat"), defaults.idFormatValue()),
            in.integer(QStringLiteral("FamilyIDLength"), defaults.familyIdLength)));
    }
    if (all || section == u"Tags") {
        // LoadTagsList runs only when everything is loaded. With "Tags" alone the entries are laid
        // over the rows as they stand, and tags not named in the store keep their text and flag.
        if (all)
            LoadTagsList();
        const SectionReader in(store, tagSection);
        GridList &tags = m_lists.tags;
        for (int n = 1; in.exists(numbered("Name", n)); ++n) {
            const QString key = in.string(numbered("Name", n));
            // An empty name is passed over without ending the list, since the value does exist.
            if (key.isEmpty())
                continue;
            // Null for a tag the table does not know; the fallbacks are then an empty text and a
            // set print flag.
            const TTagInfo *e = m_texts.find(key);
            const QString text = in.string(numbered("Text", n), e ? e->TagText : QString());
            const bool print = in.boolean(numbered("Print", n), e ? e->TagPrint : true);
            const int found = tags.LookForItem(TagColumn::Tag, key);
            if (found >= 0) {
                tags.setCell(found, TagColumn::Text, text);
                tags[found].checked = print;
                // Comes after text and print flag are set, so that the style is worked out from
                // the new values.
                refreshTagStyle(tags[found]);
                continue;
            }
            // A tag the table does not know: kept as a hidden row, so that it reaches the table.
            GridRow row(TagColumn::Count);
            row.showCheckBox = true;
            row.checked = print;
            row.hidden = true;
            row.setCell(TagColumn::Tag, key);
            row.setCell(TagColumn::Text, text);
            // The count columns of such a row start at zero.
            for (const int count : {TagColumn::Records, TagColumn::Pointers, TagColumn::Data, TagColumn::Total})
                row.setCell(count, QStringLiteral("0"));
            tags.append(std::move(row));
        }
    }
    if (all || section == u"ReportOptions") {
        // As with the tags, the list is loaded first only when everything is read.
        if (all)
            LoadCustomTextList();
        const SectionReader in(store, reportOptionsSection);
        GridList &list = m_lists.customTexts;
        for (int n = 1; in.exists(numbered("Name", n)); ++n) {
            const QString key = in.string(numbered("Name", n));
            const TTagInfo *e = m_texts.find(key);
            // The row is looked up only for a key the table knows, so a found row also means that
            // `e` is not null, which the lines below rely on. Group rows stay as they are even if
            // the store names one.
            const int found = e ? list.LookForItem(CustomTextColumn::Tag, key) : -1;
            if (found < 0 || IsGroupRow(list[found]))
                continue; // report texts the table does not know are ignored
            list.setCell(found, CustomTextColumn::DisplayAs, in.string(numbered("Text", n), e->TagText));
            list[found].checked = in.boolean(numbered("Print", n), e->TagPrint);
            refreshCustomTextStyle(list[found]);
        }
    }
}

} // namespace telvor
