// The GEDCOM list of the organize state: adding, removing, moving, checking and editing inputs,
// and the input numbers the processing run gives them.
#include "OrganizeState.h"

#include "Numbering.h"
#include "OrganizeMessages.h"
#include "texts/PendingLevel.h"

#include <QHash>

namespace telvor {

namespace {

// The input number of a person key: the text before the first "@"; empty when there is none.
QString inputNumberOf(const QString &indiId)
{
    // The fixed rows' "RM" has no "@" and "@I17@" has nothing before it; testing for > 0 makes
    // both give an empty text.
    const qsizetype at = indiId.indexOf(QLatin1Char('@'));
    return at > 0 ? indiId.left(at) : QString();
}

bool endsWithSeparator(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

QString joinedPath(const QString &path, const QString &file)
{
    if (path.isEmpty() || endsWithSeparator(path))
        return path + file;
    return path + QLatin1Char('/') + file;
}

// Folder (with its final "/") and file name of a full path.
std::pair<QString, QString> splitPath(const QString &fullPath)
{
    // Without a "/" the index is -1, so left(0) gives an empty folder and mid(0) the whole text as
    // file name; "in/a.ged" splits into "in/" and "a.ged".
    const qsizetype slash = fullPath.lastIndexOf(QLatin1Char('/'));
    return {fullPath.left(slash + 1), fullPath.mid(slash + 1)};
}

// Turns a 1-based number in text form into a 0-based row: with count 3, " 2 " gives 1, while "0",
// "4" and "x" give nullopt.
std::optional<int> rowNumber(const QString &text, int count)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > count)
        return std::nullopt;
    return n - 1;
}

} // namespace

QString OrganizeState::GedcomFullPath(int row) const { return joinedPath(GedcomPath(row), GedcomFile(row)); }

bool OrganizeState::IsGedcomChecked(int row) const
{
    return m_lists.gedcoms.isValid(row) && m_lists.gedcoms[row].checked;
}

bool OrganizeState::IsGedcomHidden(int row) const
{
    return m_lists.gedcoms.isValid(row) && m_lists.gedcoms[row].hidden;
}

bool OrganizeState::AddGedcom(const QString &filename)
{
    GridList &gedcoms = m_lists.gedcoms;
    // Hidden rows are passed over, so a removed file can be added again while its old row still
    // waits for deletion.
    for (int i = 0; i < gedcoms.count(); ++i)
        if (!gedcoms[i].hidden && GedcomFullPath(i) == filename)
            return false;
    const auto [path, file] = splitPath(filename);
    const int position = gedcoms.count();
    const QString id = DefaultGedcomID(position, file);
    // ID and DefaultID start out equal. PageNum stays empty, so no family key leads to this row
    // until AssignPageNumbers has run.
    GridRow row = NewGedcomRow(file, path, id, QString(), id, QString(), true);
    row.setCell(GedcomColumn::Num, QString::number(position)); // until the next renumbering
    gedcoms.append(std::move(row));
    return true;
}

QStringList OrganizeState::AddGedcomFiles(const QStringList &paths, AddedBy addedBy)
{
    QStringList refused;
    bool added = false;
    for (const QString &path : paths) {
        // An accepted path is in the list before the next one is tried, so a path given twice is
        // added once and then refused.
        if (AddGedcom(path))
            added = true;
        else
            refused.append(splitPath(path).second);
    }
    UpdateGedcomNumbers();
    if (added)
        edited(addedBy == AddedBy::AddButton ? PendingLevel::Reload : PendingLevel::RebuildSections);
    return refused;
}

bool OrganizeState::RemoveGedcom(int row)
{
    GridList &gedcoms = m_lists.gedcoms;
    if (!gedcoms.isValid(row) || gedcoms[row].hidden)
        return false;
    const QString pageNum = GedcomPageNum(row);
    // The check matters because inputNumberOf also returns an empty text for malformed keys, which
    // an empty page number would match.
    if (!pageNum.isEmpty()) {
        // Goes from the last family row up, since a removal shifts the rows after it, and starts
        // above the two fixed rows so that they stay.
        for (int f = relatedThroughMarriageRow() - 1; f >= 0; --f)
            if (inputNumberOf(FamilyIndiID(f)) == pageNum)
                m_lists.families.remove(f);
    }
    UpdateFamiliesListNumbers();
    // The row keeps its place in the list until DeleteHiddenGedcoms, so the indexes of the other
    // inputs do not shift here.
    gedcoms[row].hidden = true;
    UpdateGedcomNumbers();
    edited(PendingLevel::Reload);
    return true;
}

bool OrganizeState::MoveGedcom(int from, int to)
{
    if (from == to || !m_lists.gedcoms.move(from, to))
        return false;
    UpdateGedcomNumbers();
    edited(PendingLevel::RebuildSections);
    return true;
}

bool OrganizeState::SetGedcomChecked(int row, bool checked)
{
    GridList &gedcoms = m_lists.gedcoms;
    // An unchanged check box must return early, or Apply would be enabled and processing requested
    // for nothing.
    if (!gedcoms.isValid(row) || !gedcoms[row].isCheckable() || gedcoms[row].checked == checked)
        return false;
    gedcoms[row].checked = checked;
    UpdateGedcomNumbers();
    edited(PendingLevel::RebuildSections);
    return true;
}

EditResult OrganizeState::SetGedcomID(int row, const QString &typed)
{
    EditResult result;
    GridList &gedcoms = m_lists.gedcoms;
    if (!gedcoms.isValid(row) || typed == GedcomID(row))
        return result;
    result.changed = true;
    QString id = typed;
    if (id.isEmpty()) {
        result.warnings.append(OrganizeMessages::GedcomNeedsId());
        // The cell is emptied first because the default is made unique against all visible rows,
        // this one included; its own old ID would otherwise count as taken.
        gedcoms.setCell(row, GedcomColumn::ID, QString());
        id = DefaultGedcomID(gedcoms.count(), GedcomFile(row));
    } else if (id.contains(QLatin1Char(' '))) {
        result.warnings.append(OrganizeMessages::NoSpacesInIds());
        id = WithUnderscores(id);
    }
    gedcoms.setCell(row, GedcomColumn::ID, id);
    // The families of this input show the id as it ends up, not as it was typed.
    setFamiliesOfInput(GedcomPageNum(row), FamilyColumn::Gedcom, id);
    edited(PendingLevel::RebuildSections);
    return result;
}

EditResult OrganizeState::SetGedcomCONC(int row, const QString &typed)
{
    EditResult result;
    GridList &gedcoms = m_lists.gedcoms;
    if (!gedcoms.isValid(row) || typed == GedcomCONC(row))
        return result;
    result.changed = true;
    QString conc = typed;
    if (!conc.isEmpty() && conc != QLatin1String("0") && conc != QLatin1String("1")) {
        result.warnings.append(OrganizeMessages::BadConcValue());
        conc.clear();
    }
    gedcoms.setCell(row, GedcomColumn::CONC, conc);
    edited(PendingLevel::Reload);
    return result;
}

// Compares with a default computed now from the rows above, not with the stored DefaultID cell, so
// a move or an ID change higher up can alter the answer.
bool OrganizeState::IsGedcomIdBold(int row) const
{
    const QString id = GedcomID(row);
    return !id.isEmpty() && id != DefaultGedcomID(row, GedcomFile(row));
}

void OrganizeState::setFamiliesOfInput(const QString &pageNum, int column, const QString &text)
{
    if (pageNum.isEmpty())
        return;
    for (int f = 0; f < relatedThroughMarriageRow(); ++f)
        if (inputNumberOf(FamilyIndiID(f)) == pageNum)
            m_lists.families.setCell(f, column, text);
}

void OrganizeState::UpdateGedcomNumbers()
{
    GridList &gedcoms = m_lists.gedcoms;
    int num = 0;
    // Checked, unchecked, checked gives "1", "" and "2": only rows that take part use up a number.
    for (GridRow &row : gedcoms)
        row.setCell(GedcomColumn::Num, row.checked && !row.hidden ? QString::number(++num) : QString());

    for (const GridRow &gedcom : gedcoms) {
        const QString pageNum = gedcom.cell(GedcomColumn::PageNum);
        if (pageNum.isEmpty())
            continue;
        // The "@" is part of the prefix so that input "1" does not also match a key such as
        // "12@I5@".
        const QString prefix = pageNum + QLatin1Char('@');
        for (GridRow &family : m_lists.families)
            if (family.cell(FamilyColumn::IndiID).startsWith(prefix))
                family.strikedOut = !gedcom.checked;
    }
    // Has to follow the loop above, because the family numbers leave out struck-out rows.
    UpdateFamiliesListNumbers();
}

int OrganizeState::FindGedcomItem(const QString &indiId) const
{
    const QString pageNum = inputNumberOf(indiId);
    if (pageNum.isEmpty())
        return -1;
    for (int i = 0; i < m_lists.gedcoms.count(); ++i)
        if (!m_lists.gedcoms[i].hidden && GedcomPageNum(i) == pageNum)
            return i;
    return -1;
}

QString OrganizeState::GetGedcomID(const QString &gNum) const
{
    if (m_lists.gedcoms.count() <= 1 || gNum == QLatin1String("0"))
        return QString();
    // The number is a position in the whole list, hidden rows included, and not the Num column:
    // "2" reads row 1 even when row 0 is unchecked.
    const std::optional<int> row = rowNumber(gNum, m_lists.gedcoms.count());
    return row ? GedcomID(*row) : QString();
}

bool OrganizeState::IsGCNumChecked(const QString &sgcNum) const
{
    const std::optional<int> row = rowNumber(sgcNum, m_lists.gedcoms.count());
    return row && IsGedcomChecked(*row);
}

QString OrganizeState::DefaultGedcomID(int position, const QString &fileName) const
{
    QStringList earlier;
    // Only rows before the position compete for the id. A position equal to the row count, as for
    // a new file, takes in the whole list.
    const int end = std::min(position, m_lists.gedcoms.count());
    for (int i = 0; i < end; ++i)
        if (!m_lists.gedcoms[i].hidden)
            earlier.append(GedcomID(i));
    return UniqueDefaultID(DefaultGedcomIDBase(fileName, m_lists.numbering.allCaps()), earlier);
}

void OrganizeState::DeleteHiddenGedcoms()
{
    // Runs backwards so that a removal does not shift rows still to be tested. The remaining rows
    // keep their old PageNum, which AssignPageNumbers needs to re-key the families.
    for (int i = m_lists.gedcoms.count() - 1; i >= 0; --i)
        if (m_lists.gedcoms[i].hidden)
            m_lists.gedcoms.remove(i);
    UpdateGedcomNumbers();
}

void OrganizeState::UncheckGedcom(int row)
{
    if (!m_lists.gedcoms.isValid(row))
        return;
    m_lists.gedcoms[row].checked = false;
    UpdateGedcomNumbers();
}

void OrganizeState::SetGedcomLocation(int row, const QString &fullPath)
{
    if (!m_lists.gedcoms.isValid(row))
        return;
    // The ID stays as it is even when the file name changes, so family rows showing it remain
    // correct.
    const auto [path, file] = splitPath(fullPath);
    m_lists.gedcoms.setCell(row, GedcomColumn::Path, path);
    m_lists.gedcoms.setCell(row, GedcomColumn::File, file);
}

void OrganizeState::SetGedcomPageNum(int row, const QString &pageNum)
{
    m_lists.gedcoms.setCell(row, GedcomColumn::PageNum, pageNum);
}

void OrganizeState::SetGedcomNeedToAutoOrg(int row, QStringView value)
{
    m_lists.gedcoms.setCell(row, GedcomColumn::NeedToAutoOrg, value.toString());
}

void OrganizeState::StoreGedcomCONC(int row, const QString &value)
{
    m_lists.gedcoms.setCell(row, GedcomColumn::CONC, value);
}

void OrganizeState::AssignPageNumbers()
{
    // Maps old input numbers to new ones. If the remaining rows carry "1" and "3", they become "1"
    // and "2", and the family key "3@I5@" turns into "2@I5@".
    QHash<QString, QString> renumbered;
    for (int i = 0; i < m_lists.gedcoms.count(); ++i) {
        const QString old = GedcomPageNum(i);
        const QString now = QString::number(i + 1);
        // When two rows carry the same old number, the first one keeps its families.
        if (!old.isEmpty() && !renumbered.contains(old))
            renumbered.insert(old, now);
        SetGedcomPageNum(i, now);
    }
    // Starts only once the map is complete, and changes each key at most once; with inputs 1 and 2
    // swapped, re-keying row by row would merge their families.
    for (int f = 0; f < relatedThroughMarriageRow(); ++f) {
        const QString key = FamilyIndiID(f);
        const QString old = inputNumberOf(key);
        const auto it = renumbered.constFind(old);
        if (it != renumbered.cend() && *it != old)
            m_lists.families.setCell(f, FamilyColumn::IndiID, *it + key.mid(old.size()));
    }
    UpdateGedcomNumbers();
}

} // namespace telvor
