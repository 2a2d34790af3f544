#pragma once

#include "OrganizeLists.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace telvor {

class CustomTextTable;
class PendingLevel;
class PersonNameSource;
class TElIniFile;

// What an in-place edit did: whether the value was taken (it differed), and the warnings to show,
// in order, one message box each. The corrected value is in the cell afterwards.
struct EditResult {
    bool changed = false;
    QStringList warnings;
};

// The live organize state: the GEDCOM, Families, Tags and Report lists and the numbering settings.
// The Organize window shows these lists and calls the operations below for every user action; the
// processing run reads and adjusts them. Every edit enables Apply and Cancel and raises the pending
// processing level to what it needs; Apply pushes the texts into the keyed text table, runs the
// processing and takes a snapshot; Cancel restores the snapshot.
//
// Rows are 0-based indexes into the lists. An index out of range is refused: the operation does
// nothing and returns false, -1 or an empty text.
//
// For the processing run:
//  - GEDCOM rows: for i < gedcoms().count(): GedcomFile(i), GedcomPath(i), GedcomFullPath(i),
//    GedcomPageNum(i), GedcomNeedToAutoOrg(i), GedcomCONC(i), IsGedcomChecked(i), IsGedcomHidden(i);
//    the whole row is gedcoms()[i] with cells by GedcomColumn.
//  - Before reading: DeleteHiddenGedcoms(); SetGedcomLocation(i, path) for a file found elsewhere;
//    UncheckGedcom(i) for a file that stays missing; then AssignPageNumbers().
//  - While reading: SetGedcomNeedToAutoOrg(i, key); afterwards AddToOrganizeFamiliesList(key).
//  - Family rows: for i < families().count() (the last two are the fixed rows):
//    FamilyIndiID(i), FamilyNum(i) (0 when empty), FamilyID(i), IsFamilyChecked(i),
//    IsFamilyStruckOut(i); a section is written for rows that are checked and not struck out.
//  - After a reload: RefreshTagsAfterReload(). At the end of a run: setApplyEnabled(false).
class OrganizeState {
public:
    // The state edits the keyed text table on Apply and raises `pending` on every edit; both must
    // outlive it. Build the table's entries first: the Tags and Report lists are loaded from it.
    OrganizeState(CustomTextTable &texts, PendingLevel &pending);

    // Where display names and surnames of people come from; null (the default) gives empty names.
    void setPersonNames(const PersonNameSource *names) { m_names = names; }

    // ---- Lifecycle, Apply, OK and Cancel ------------------------------------------------------

    // Resets the whole state: no GEDCOM rows, only the two fixed Families rows, no histories, Tags and Report
    // lists rebuilt from the table (and pushed back), "Show Used" on when neither show option is,
    // Instant Organize's ordering back to the first. The numbering settings are otherwise kept.
    // Apply and Cancel end disabled; the pending level is not touched.
    void InitializeOrganizeFile();

    // Apply and Cancel are enabled exactly while unapplied edits exist.
    bool applyEnabled() const { return m_applyEnabled; }
    void setApplyEnabled(bool enabled) { m_applyEnabled = enabled; }
    // An edit made outside these operations (a merge, a loaded numbering file, the main window's
    // ordering commands): enables Apply and Cancel and raises the pending level.
    void NoteEdit(int level);

    // Pushes the lists into the table, runs the processing (which consumes the pending level),
    // disables Apply and Cancel and takes the snapshot.
    void Apply(const std::function<void()> &runProcessing);
    // The window hides itself, then: Apply when Apply is enabled. True when it applied.
    bool Ok(const std::function<void()> &runProcessing);
    // Restores the snapshot and disables Apply and Cancel. The pending level stays as raised, so
    // a cancelled edit still gets the work it asked for.
    void Cancel();

    // Takes the snapshot: a copy of every list and the numbering settings.
    void SaveOrganizeInfoToStream();
    // Resets the state, then puts the snapshot back (nothing more when none was taken). The tag
    // visibility follows the current show options.
    void LoadOrganizeInfoFromStream();
    const std::optional<OrganizeLists> &snapshot() const { return m_snapshot; }

    // The state as plain values, for saving. LoadLists replaces it whole (for loading): rows are
    // taken as given, except that the Families list always ends with the two fixed rows; nothing is
    // renumbered and the pending level is not touched.
    const OrganizeLists &lists() const { return m_lists; }
    void LoadLists(const OrganizeLists &lists);

    // Moves the state to or from a settings store, section by section. loadOrSet "Load" fills the
    // lists from the store, "Set" fills the store from the lists; anything else does nothing.
    // `section` empty handles every section (the only way to the GEDCOM and Families lists);
    // otherwise one group: "BackForward" (both navigation histories), "InstantOrgHist", "Numbering",
    // "Tags" (the section "Tag") or "ReportOptions"; any other name handles nothing.
    // Set deletes each section it handles and writes only the values that differ from their
    // defaults; Load takes a default for every missing value. With the store in registry mode only
    // the deletions act and every read yields its default. Load pushes nothing into the text table:
    // the caller applies (SaveChangedTagAndCustomTextInfo) when the texts are to take effect.
    void LoadSetOrganizeInfo(TElIniFile &store, const QString &loadOrSet, const QString &section);

    // ---- Histories ----------------------------------------------------------------------------

    const QStringList &backHistory() const { return m_lists.backHistory; }
    const QStringList &forwardHistory() const { return m_lists.forwardHistory; }
    const QStringList &instantOrgHistory() const { return m_lists.instantOrgHistory; }
    void setBackForwardHistory(const QStringList &back, const QStringList &forward)
    {
        m_lists.backHistory = back;
        m_lists.forwardHistory = forward;
    }
    void setInstantOrgHistory(const QStringList &captions) { m_lists.instantOrgHistory = captions; }

    // ---- GEDCOM list --------------------------------------------------------------------------

    const GridList &gedcoms() const { return m_lists.gedcoms; }
    QString GedcomFile(int row) const { return gedcomCell(row, GedcomColumn::File); }
    QString GedcomPath(int row) const { return gedcomCell(row, GedcomColumn::Path); }
    QString GedcomFullPath(int row) const;
    QString GedcomID(int row) const { return gedcomCell(row, GedcomColumn::ID); }
    QString GedcomPageNum(int row) const { return gedcomCell(row, GedcomColumn::PageNum); }
    QString GedcomNeedToAutoOrg(int row) const { return gedcomCell(row, GedcomColumn::NeedToAutoOrg); }
    QString GedcomCONC(int row) const { return gedcomCell(row, GedcomColumn::CONC); }
    bool IsGedcomChecked(int row) const;
    bool IsGedcomHidden(int row) const;

    // Appends a row for a full path (file name and folder split at the last "/"), checked, with the
    // default id for its position. False when a visible row already has that path.
    // Does not renumber or raise the level: callers add several and then renumber.
    bool AddGedcom(const QString &filename);
    enum class AddedBy { AddButton, Drop };
    // The Add button or a drop: AddGedcom for each path in order, then renumbering; raises the level
    // (4 for Add, 3 for a drop) when any was added. Returns the file names of the refused paths
    // (OrganizeMessages::FilesAlreadyIncluded makes the warning).
    QStringList AddGedcomFiles(const QStringList &paths, AddedBy addedBy);
    // Removes an input: deletes the family rows of its people, hides the row until the next reload,
    // renumbers; level 4.
    bool RemoveGedcom(int row);
    // Moves a row to another row's position (Move Up/Down are from, from ∓ 1); renumbers; level 3.
    bool MoveGedcom(int from, int to);
    // The check box was changed (click, Select or Space): renumbers; level 3.
    bool SetGedcomChecked(int row, bool checked);
    // An in-place edit of the ID ended with `typed`. An empty ID gets the default computed over all
    // rows, spaces become "_", and the family rows of this input show the new ID; level 3.
    EditResult SetGedcomID(int row, const QString &typed);
    // An in-place edit of CONC ended with `typed`; anything but "", "0" or "1" becomes ""; level 4.
    EditResult SetGedcomCONC(int row, const QString &typed);
    // The ID cell is drawn bold: a non-empty ID other than the default the row would get now.
    bool IsGedcomIdBold(int row) const;

    // Numbers the checked, visible rows 1, 2, …; strikes out the family rows of unchecked inputs and
    // restores those of checked ones; then renumbers the Families list.
    void UpdateGedcomNumbers();
    // The visible row whose PageNum is the input number of a person key ("2" of "2@I17@"); -1 when
    // the key has no input number or no visible row has it.
    int FindGedcomItem(const QString &indiId) const;
    // The ID of the row with 1-based number gNum, when the list has more than one row and gNum is
    // not "0"; otherwise (also for a number that names no row) "".
    QString GetGedcomID(const QString &gNum) const;
    // The check box of the row with 1-based number sgcNum; false for a number that names no row.
    bool IsGCNumChecked(const QString &sgcNum) const;
    // The default id for a file at a position: its base made unique against the visible rows before.
    QString DefaultGedcomID(int position, const QString &fileName) const;

    // For the processing run; none of these enables Apply or raises the level.
    // Deletes every hidden row and renumbers.
    void DeleteHiddenGedcoms();
    // Unchecks a row whose file cannot be found, and renumbers.
    void UncheckGedcom(int row);
    // The file was found at another full path: File and Path take it.
    void SetGedcomLocation(int row, const QString &fullPath);
    void SetGedcomPageNum(int row, const QString &pageNum);
    void SetGedcomNeedToAutoOrg(int row, QStringView value);
    // The reader's CONC decision for the input, stored back after reading.
    void StoreGedcomCONC(int row, const QString &value);
    // Every row gets its position (1, 2, …) as PageNum, its input number for this load. Family rows
    // keyed by a row's previous number are re-keyed to the new one, so that they keep naming the
    // same person after rows were removed or moved. Then renumbers.
    void AssignPageNumbers();

    // ---- Families list ------------------------------------------------------------------------

    const GridList &families() const { return m_lists.families; }
    int relatedThroughMarriageRow() const { return m_lists.families.count() - 2; }
    int everyoneElseRow() const { return m_lists.families.count() - 1; }
    // A row that heads a person's family (not one of the two fixed rows).
    bool isFamilyRow(int row) const { return row >= 0 && row < relatedThroughMarriageRow(); }
    QString FamilyIndiID(int row) const { return m_lists.families.cell(row, FamilyColumn::IndiID); }
    QString FamilyID(int row) const { return m_lists.families.cell(row, FamilyColumn::ID); }
    // Column Num as a number; 0 when empty.
    int FamilyNum(int row) const;
    bool IsFamilyChecked(int row) const;
    bool IsFamilyStruckOut(int row) const;

    // Adds a row heading the family of a person key (cut after its second "@"), before the fixed
    // rows, with the person's display name and the default family id; struck out when its input is
    // unchecked or not in the list. False when a row already has the key, or the key is no person
    // key (empty or without "@"). Renumbers; level 3.
    bool AddToOrganizeFamiliesList(QStringView indiId);
    // Deletes a family row and renumbers; level 3. The fixed rows are not removed: the result is then
    // the warning to show; otherwise empty.
    QString DeleteFromOrganizeFamiliesList(int row);
    // Moves a family row to another family row's position; the fixed rows never move and take no
    // drop. Renumbers; level 3.
    bool MoveFamily(int from, int to);
    // The check box of any row was changed: renumbers; level 3.
    bool SetFamilyChecked(int row, bool checked);
    // An in-place edit of the ID ended with `typed`; level 2. An empty ID becomes the row's default
    // ("RM", "EE"/"E", or the default family id computed over all rows), spaces become "_"; under
    // ALL CAPS a lower-case ID is kept but warned about.
    EditResult SetFamilyID(int row, const QString &typed);
    // The ID cell is drawn bold: an ID the user chose.
    bool IsFamilyIdBold(int row) const;

    // Numbers the checked rows that are not struck out 1, 2, …, the fixed rows continuing the count,
    // and switches the fixed rows: with no family numbered, "Related Through Marriage" is struck out
    // and the last row reads "Everyone" with key and automatic id "E"; otherwise "Everyone Else",
    // "EE".
    void UpdateFamiliesListNumbers();
    // The default id for a person's family at a position: the surname base made unique against the
    // rows before (compared without case under ALL CAPS, where case makes no difference in use).
    QString DefaultFamilyID(int position, const QString &indiId) const;

    // ---- Numbering ----------------------------------------------------------------------------

    const NumberingSettings &numbering() const { return m_lists.numbering; }
    // Each setter, when the value changes, enables Apply and Cancel and raises the level to 2.
    void SetWithinFamilies(NumberingSettings::Ordering ordering);
    void SetIncludeFamilies(NumberingSettings::Format format);
    void SetIdFormat(NumberingSettings::IdCase idCase);
    // Held within 1..20. Automatic family ids (equal to their DefaultID) are recomputed first.
    void SetFamilyIdLength(int length);
    // Settings read from a file: taken as they are (ids are not recomputed: they were saved with
    // these settings); enables Apply and Cancel and raises the level to 2.
    void LoadNumberingSettings(const NumberingSettings &settings);
    QString NumberingPreview() const;
    // The section id prefix for a family number (0 when its Num is empty) and family id.
    QString BuildSectionID(int famNum, const QString &famId) const;

    // ---- Tags list ----------------------------------------------------------------------------

    const GridList &tags() const { return m_lists.tags; }
    // Rebuilds the list from every tag of the table (keys not beginning "~" or "$"), by key.
    void LoadTagsList();
    bool showUsed() const { return m_showUsed; }
    bool showUnused() const { return m_showUnused; }
    // Re-apply the visibility of every row: used rows (Total above 0) show with Show Used, the
    // others with Show Unused.
    void SetShowUsed(bool show);
    void SetShowUnused(bool show);
    // The check box (only when enabled; not for "FAM", "INDI", …); level 1.
    bool SetTagChecked(int row, bool checked);
    // Text edited in place; level 2.
    bool SetTagText(int row, const QString &text);
    // Use Default; level 1.
    bool UseDefaultTagText(int row);
    // The default text shown under Use Default; Use Default is enabled when the text differs.
    QString TagDefaultText(int row) const;
    // The driver's refresh after a reload: rebuild from the table, push back, zero the counts.
    void RefreshTagsAfterReload();

    // ---- Report list --------------------------------------------------------------------------

    const GridList &customTexts() const { return m_lists.customTexts; }
    // Rebuilds the tree: five group rows, each followed by its entries by key; "~M" keys not listed.
    void LoadCustomTextList();
    // The check box of an entry that shows one; level 4 for ~XLOGMAX, 2 for ~XTVCOU, else 1.
    bool SetCustomTextChecked(int row, bool checked);
    // Text edited in place (not on group rows); level 1.
    bool SetCustomTextText(int row, const QString &text);
    // Use Default (not on group rows); level 1.
    bool UseDefaultCustomText(int row);
    QString CustomTextDefaultText(int row) const;

    // ---- Keyed text table ---------------------------------------------------------------------

    // Every Tags row and Report entry puts its text and print flag in force (creating entries the
    // table lacks); then the report settings are derived anew.
    void SaveChangedTagAndCustomTextInfo();
    // Every Tags row and Report entry whose key the table has takes its text and print flag.
    void LoadChangedTagAndCustomTextInfo();
    // All six counts of every table entry become 0.
    void ResetTagCounts();
    // Frees every table entry.
    void FreeTags();

private:
    QString gedcomCell(int row, int column) const { return m_lists.gedcoms.cell(row, column); }
    void edited(int level);
    void resetFamilies();
    void ensureFixedFamilyRows();
    void setFamiliesOfInput(const QString &pageNum, int column, const QString &text);
    void recomputeAutomaticFamilyIds();
    void applyTagVisibility(bool knownKeysOnly);
    void loadSections(const TElIniFile &store, const QString &section);
    void setSections(TElIniFile &store, const QString &section) const;
    void refreshTagStyle(GridRow &row) const;
    void refreshCustomTextStyle(GridRow &row) const;
    QString surnameOf(const QString &indiId) const;

    CustomTextTable &m_texts;
    PendingLevel &m_pending;
    const PersonNameSource *m_names = nullptr;
    OrganizeLists m_lists;
    std::optional<OrganizeLists> m_snapshot;
    bool m_applyEnabled = false;
    bool m_showUsed = true;
    bool m_showUnused = false;
};

} // namespace telvor
