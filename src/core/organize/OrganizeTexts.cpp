// The Tags and Report lists of the organize state: the keyed text table as the user edits it.
#include "OrganizeState.h"

#include "texts/PendingLevel.h"
#include "texts/CustomTextTable.h"
#include "texts/TextGroup.h"

#include <algorithm>
#include <array>

namespace telvor {

namespace {

// Tags whose print flag the report depends on: their check box cannot be changed.
bool isStructuralTag(const QString &key)
{
    // The whole key has to match: "INDI" is structural, while a longer key such as "INDI.NAME" is
    // not and keeps its check box enabled.
    static const std::array<QLatin1String, 8> structural = {
        QLatin1String("FAM"),  QLatin1String("INDI"), QLatin1String("FAMC"),  QLatin1String("FAMS"),
        QLatin1String("HUSB"), QLatin1String("WIFE"), QLatin1String("CHIL"), QLatin1String("TRLR"),
    };
    return std::find(structural.begin(), structural.end(), key) != structural.end();
}

// A tag no standard names that is not a user tag either: worth the user's attention.
bool isUnknownNonUserTag(const TTagInfo &e)
{
    // User tags are told by their underscore, which opens a plain key but follows the dot in a
    // HEAD key. With the description "XXX", the key "ABC" is reported, while "_ABC" and
    // "HEAD._ABC" are not.
    return e.TagDescription == QLatin1String("XXX") && !e.TagName.startsWith(QLatin1Char('_'))
           && !e.TagName.startsWith(QLatin1String("HEAD._"));
}

// Gives the entries of one group in key order by character code, so "ZZZ" comes before "_ABC". The
// pointers refer to the entries that forEachEntry hands out, so they must be used before the table
// changes; both list loaders use them at once and keep none.
std::vector<const TTagInfo *> entriesByKey(const CustomTextTable &table, TextGroup group)
{
    std::vector<const TTagInfo *> entries;
    table.forEachEntry([&](const TTagInfo &e) {
        if (textGroupOf(e.TagName) == group)
            entries.push_back(&e);
    });
    std::sort(entries.begin(), entries.end(),
              [](const TTagInfo *a, const TTagInfo *b) { return a->TagName < b->TagName; });
    return entries;
}

// Reads the sum back from the cell text, so the Total cell must be filled before visibility is
// decided. An empty cell counts as 0, which makes the row an unused one.
int tagTotal(const GridRow &row) { return row.cell(TagColumn::Total).toInt(); }

} // namespace

// ---- Tags list ---------------------------------------------------------------------------------

void OrganizeState::refreshTagStyle(GridRow &row) const
{
    // A key may be missing from the table. The tag is then not bold, and the default counts as
    // empty, so whatever non-empty text the row has is shown bold.
    const TTagInfo *e = m_texts.find(row.cell(TagColumn::Tag));
    row.setBold(TagColumn::Tag, e && isUnknownNonUserTag(*e));
    const QString defaultText = e ? e->DefaultTagText : QString();
    row.setBold(TagColumn::Text, row.cell(TagColumn::Text) != defaultText);
}

// Rebuilds the rows from the table and drops what the old rows held, including their hidden state,
// which is worked out again once all rows are in place.
void OrganizeState::LoadTagsList()
{
    GridList &tags = m_lists.tags;
    tags.clear();
    for (const TTagInfo *e : entriesByKey(m_texts, TextGroup::Tag)) {
        GridRow row(TagColumn::Count);
        row.setCell(TagColumn::Tag, e->TagName);
        row.setCell(TagColumn::Text, e->TagText);
        row.setCell(TagColumn::Records, QString::number(e->NumRecords));
        row.setCell(TagColumn::Pointers, QString::number(e->NumPointers));
        row.setCell(TagColumn::Data, QString::number(e->NumData));
        row.setCell(TagColumn::Total, QString::number(qint64(e->NumRecords) + e->NumPointers + e->NumData));
        row.showCheckBox = true;
        row.checkBoxEnabled = !isStructuralTag(e->TagName);
        row.checked = e->TagPrint;
        // Has to follow the setCell calls, because the style is derived from the Tag and Text
        // cells of the row.
        refreshTagStyle(row);
        tags.append(std::move(row));
    }
    applyTagVisibility(false);
}

// A row with total 0 follows m_showUnused, one with total 3 follows m_showUsed. With
// knownKeysOnly, rows whose key the table lacks keep the hidden state they already have.
void OrganizeState::applyTagVisibility(bool knownKeysOnly)
{
    for (GridRow &row : m_lists.tags) {
        if (knownKeysOnly && !m_texts.find(row.cell(TagColumn::Tag)))
            continue;
        const bool used = tagTotal(row) >= 1;
        row.hidden = !(used ? m_showUsed : m_showUnused);
    }
}

// Changes only which rows are hidden. No cell or check mark changes, so edited() is not called and
// no work becomes pending; SetShowUnused does the same.
void OrganizeState::SetShowUsed(bool show)
{
    m_showUsed = show;
    applyTagVisibility(false);
}

void OrganizeState::SetShowUnused(bool show)
{
    m_showUnused = show;
    applyTagVisibility(false);
}

bool OrganizeState::SetTagChecked(int row, bool checked)
{
    GridList &tags = m_lists.tags;
    // isValid comes first because the later tests index the list with row. An unchanged state
    // returns false before edited(), so repeating a click causes no pending work.
    if (!tags.isValid(row) || !tags[row].isCheckable() || tags[row].checked == checked)
        return false;
    tags[row].checked = checked;
    edited(PendingLevel::Refresh);
    return true;
}

bool OrganizeState::SetTagText(int row, const QString &text)
{
    GridList &tags = m_lists.tags;
    if (!tags.isValid(row) || tags.cell(row, TagColumn::Text) == text)
        return false;
    tags.setCell(row, TagColumn::Text, text);
    // Runs after the new text is in the cell, so typing the default text back in also takes the
    // bold away.
    refreshTagStyle(tags[row]);
    edited(PendingLevel::RebuildReport);
    return true;
}

bool OrganizeState::UseDefaultTagText(int row)
{
    GridList &tags = m_lists.tags;
    if (!tags.isValid(row))
        return false;
    const QString defaultText = TagDefaultText(row);
    if (tags.cell(row, TagColumn::Text) == defaultText)
        return false;
    tags.setCell(row, TagColumn::Text, defaultText);
    refreshTagStyle(tags[row]);
    edited(PendingLevel::Refresh);
    return true;
}

QString OrganizeState::TagDefaultText(int row) const
{
    return m_texts.GetDefaultCustomText(m_lists.tags.cell(row, TagColumn::Tag));
}

void OrganizeState::RefreshTagsAfterReload()
{
    // The list is filled before the two later steps. Its cells hold the counts as text of their
    // own, so they keep showing the numbers the table had at this moment.
    LoadTagsList();
    SaveChangedTagAndCustomTextInfo();
    ResetTagCounts();
}

// ---- Report list -------------------------------------------------------------------------------

void OrganizeState::refreshCustomTextStyle(GridRow &row) const
{
    // An empty text is never bold here, even where the default is not empty; the Tags list does
    // mark that case.
    const QString text = row.cell(CustomTextColumn::DisplayAs);
    row.setBold(CustomTextColumn::DisplayAs,
                !text.isEmpty() && text != m_texts.GetDefaultCustomText(row.cell(CustomTextColumn::Tag)));
}

// Builds two levels: a heading row for each group in this fixed order, then its entries at level
// 1. A group without entries still gets its heading.
void OrganizeState::LoadCustomTextList()
{
    GridList &list = m_lists.customTexts;
    list.clear();
    for (const TextGroup group : {TextGroup::Contents, TextGroup::ExtraInfo, TextGroup::PossibleProblems,
                                  TextGroup::Relatives, TextGroup::TextToDisplay}) {
        GridRow groupRow(CustomTextColumn::Count);
        groupRow.setCell(CustomTextColumn::Item, textGroupCaption(group));
        // The heading carries a key in the Tag column like an entry does, so a filled Tag cell
        // does not prove that a row can be edited; the methods below ask IsGroupRow.
        groupRow.setCell(CustomTextColumn::Tag, textGroupKeyRow(group));
        groupRow.allowEdit = false;
        list.append(std::move(groupRow));
        for (const TTagInfo *e : entriesByKey(m_texts, group)) {
            GridRow row(CustomTextColumn::Count);
            row.level = 1;
            row.setCell(CustomTextColumn::Item, e->TagDescription);
            row.setCell(CustomTextColumn::DisplayAs, e->TagText);
            row.setCell(CustomTextColumn::Tag, e->TagName);
            row.showCheckBox = textGroupShowsPrintFlag(group);
            row.checked = e->TagPrint;
            refreshCustomTextStyle(row);
            list.append(std::move(row));
        }
    }
}

bool OrganizeState::SetCustomTextChecked(int row, bool checked)
{
    GridList &list = m_lists.customTexts;
    if (!list.isValid(row) || IsGroupRow(list[row]) || !list[row].isCheckable() || list[row].checked == checked)
        return false;
    list[row].checked = checked;
    // The key, not the row number, picks the pending level, since row numbers shift with the
    // number of entries in the groups above.
    const QString key = list.cell(row, CustomTextColumn::Tag);
    if (key == QLatin1String("~XLOGMAX"))
        edited(PendingLevel::Reload); // the message cap applies while reading
    else if (key == QLatin1String("~XTVCOU"))
        edited(PendingLevel::RebuildReport);
    else
        edited(PendingLevel::Refresh);
    return true;
}

bool OrganizeState::SetCustomTextText(int row, const QString &text)
{
    GridList &list = m_lists.customTexts;
    if (!list.isValid(row) || IsGroupRow(list[row]) || list.cell(row, CustomTextColumn::DisplayAs) == text)
        return false;
    list.setCell(row, CustomTextColumn::DisplayAs, text);
    refreshCustomTextStyle(list[row]);
    edited(PendingLevel::Refresh);
    return true;
}

bool OrganizeState::UseDefaultCustomText(int row)
{
    GridList &list = m_lists.customTexts;
    if (!list.isValid(row) || IsGroupRow(list[row]))
        return false;
    const QString defaultText = CustomTextDefaultText(row);
    if (list.cell(row, CustomTextColumn::DisplayAs) == defaultText)
        return false;
    list.setCell(row, CustomTextColumn::DisplayAs, defaultText);
    refreshCustomTextStyle(list[row]);
    edited(PendingLevel::Refresh);
    return true;
}

// Heading rows and rows out of range give an empty string, which a caller cannot tell from a
// default that is itself empty.
QString OrganizeState::CustomTextDefaultText(int row) const
{
    const GridList &list = m_lists.customTexts;
    if (!list.isValid(row) || IsGroupRow(list[row]))
        return QString();
    return m_texts.GetDefaultCustomText(list.cell(row, CustomTextColumn::Tag));
}

} // namespace telvor
