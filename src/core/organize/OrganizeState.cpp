/*
 * Keeps the live lists, a snapshot of them and the keyed text table in step. An edit marks the
 * state as unapplied and raises the pending level; Apply pushes texts to the table, runs the
 * processing and copies the lists to the snapshot, and Cancel copies them back. Loading goes
 * through LoadLists, which makes sure the Families list ends with its two fixed rows, since row
 * arithmetic elsewhere counts on them.
 */
#include "OrganizeState.h"

#include "texts/PendingLevel.h"
#include "texts/CustomTextTable.h"

namespace telvor {

OrganizeState::OrganizeState(CustomTextTable &texts, PendingLevel &pending) : m_texts(texts), m_pending(pending)
{
    // The fixed rows must exist before the families are numbered, and their captions come from the
    // text table, so its entries have to be built beforehand.
    resetFamilies();
    UpdateFamiliesListNumbers();
    LoadTagsList();
    LoadCustomTextList();
}

void OrganizeState::edited(int level)
{
    m_applyEnabled = true;
    m_pending.SetPendingLevel(level);
}

void OrganizeState::NoteEdit(int level) { edited(level); }

void OrganizeState::InitializeOrganizeFile()
{
    m_lists.gedcoms.clear();
    m_lists.backHistory.clear();
    m_lists.forwardHistory.clear();
    m_lists.instantOrgHistory.clear();
    resetFamilies();
    if (!m_showUsed && !m_showUnused)
        m_showUsed = true;
    LoadTagsList();
    LoadCustomTextList();
    SaveChangedTagAndCustomTextInfo();
    UpdateFamiliesListNumbers();
    if (m_lists.numbering.withinFamilies == NumberingSettings::Ordering::UpToAncestors)
        m_lists.numbering.withinFamilies = NumberingSettings::Ordering::DownFromAncestors;
    m_applyEnabled = false;
}

void OrganizeState::Apply(const std::function<void()> &runProcessing)
{
    // The texts go in first so that the run uses the edited ones.
    SaveChangedTagAndCustomTextInfo();
    if (runProcessing)
        runProcessing();
    // Cleared after the run, so edits noted during it do not leave Apply enabled; the snapshot
    // then includes what the run changed in the lists.
    m_applyEnabled = false;
    SaveOrganizeInfoToStream();
}

bool OrganizeState::Ok(const std::function<void()> &runProcessing)
{
    if (!m_applyEnabled)
        return false;
    Apply(runProcessing);
    return true;
}

void OrganizeState::Cancel()
{
    LoadOrganizeInfoFromStream();
    m_applyEnabled = false;
}

void OrganizeState::SaveOrganizeInfoToStream() { m_snapshot = m_lists; }

void OrganizeState::LoadOrganizeInfoFromStream()
{
    // Resetting first means that without a snapshot the result is the empty initial state.
    InitializeOrganizeFile();
    if (!m_snapshot)
        return;
    LoadLists(*m_snapshot);
    // The show options are not part of the state that is saved; rows follow the current ones.
    applyTagVisibility(true);
}

void OrganizeState::LoadLists(const OrganizeLists &lists)
{
    m_lists = lists;
    ensureFixedFamilyRows();
}

void OrganizeState::resetFamilies()
{
    m_lists.families.clear();
    ensureFixedFamilyRows();
}

void OrganizeState::ensureFixedFamilyRows()
{
    GridList &families = m_lists.families;
    const auto keyAt = [&](int row) { return families.cell(row, FamilyColumn::IndiID); };
    const int last = families.count() - 1;
    // Both keys count as valid because UpdateFamiliesListNumbers switches the last row between
    // "EE" and "E". For an empty list the row asked for is -1, which must yield a text matching
    // neither.
    const bool lastIsEveryone = keyAt(last) == EveryoneElseKey() || keyAt(last) == EveryoneKey();
    if (lastIsEveryone && keyAt(last - 1) == RelatedThroughMarriageKey())
        return;
    // A list without its fixed rows (a hand-edited file): drop stray fixed rows, append both anew.
    for (int row = families.count() - 1; row >= 0; --row) {
        // The keys "RM", "2@I17@" fail the test above: "RM" is dropped here and the list ends up
        // as "2@I17@", "RM", "EE".
        const QString key = keyAt(row);
        if (key == RelatedThroughMarriageKey() || key == EveryoneElseKey() || key == EveryoneKey())
            families.remove(row);
    }
    families.append(FixedFamilyRow(m_texts.GetCustomText(QStringLiteral("~TOTREL")), RelatedThroughMarriageKey(),
                                   RelatedThroughMarriageKey(), true));
    families.append(FixedFamilyRow(m_texts.GetCustomText(QStringLiteral("~TELSE")), EveryoneElseKey(),
                                   EveryoneElseKey(), true));
}

void OrganizeState::SaveChangedTagAndCustomTextInfo()
{
    for (const GridRow &row : m_lists.tags)
        m_texts.SetCustomText(row.cell(TagColumn::Tag), row.cell(TagColumn::Text), row.checked);
    // Group rows carry a "+" text in the Tag column instead of a table key, so they must not be
    // written to the table.
    for (const GridRow &row : m_lists.customTexts)
        if (!IsGroupRow(row))
            m_texts.SetCustomText(row.cell(CustomTextColumn::Tag), row.cell(CustomTextColumn::DisplayAs), row.checked);
    m_texts.PrepareReportTexts();
}

void OrganizeState::LoadChangedTagAndCustomTextInfo()
{
    for (GridRow &row : m_lists.tags) {
        // A row whose key the table lacks keeps its text and check box.
        if (const TTagInfo *e = m_texts.find(row.cell(TagColumn::Tag))) {
            row.setCell(TagColumn::Text, e->TagText);
            row.checked = e->TagPrint;
            refreshTagStyle(row);
        }
    }
    for (GridRow &row : m_lists.customTexts) {
        if (IsGroupRow(row))
            continue;
        if (const TTagInfo *e = m_texts.find(row.cell(CustomTextColumn::Tag))) {
            row.setCell(CustomTextColumn::DisplayAs, e->TagText);
            row.checked = e->TagPrint;
            refreshCustomTextStyle(row);
        }
    }
}

void OrganizeState::ResetTagCounts() { m_texts.resetCounts(); }

void OrganizeState::FreeTags() { m_texts.clear(); }

} // namespace telvor
