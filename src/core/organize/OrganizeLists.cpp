/*
 * Builds the rows of the GEDCOM and Families lists, each with its check box shown and enabled. The
 * functions only return a row: the caller appends it and then has the list renumbered, which is
 * why none of them fills Num.
 */
#include "OrganizeLists.h"

namespace telvor {

namespace {

// Common start of all three row kinds; columns must be the Count of the list the row is meant for,
// as cells are addressed by that list's column numbers.
GridRow withCheckBox(int columns, bool checked)
{
    GridRow row(columns);
    row.showCheckBox = true;
    row.checkBoxEnabled = true;
    row.checked = checked;
    return row;
}

} // namespace

GridRow NewGedcomRow(const QString &file, const QString &path, const QString &id, const QString &pageNum,
                     const QString &defaultId, const QString &conc, bool checked)
{
    GridRow row = withCheckBox(GedcomColumn::Count, checked);
    // Cells hold text, so "none" is the text "0" here and not an empty cell.
    const QString zero = QStringLiteral("0");
    row.setCell(GedcomColumn::File, file);
    row.setCell(GedcomColumn::Path, path);
    row.setCell(GedcomColumn::ID, id);
    row.setCell(GedcomColumn::PageNum, pageNum);
    row.setCell(GedcomColumn::NeedToAutoOrg, zero);
    row.setCell(GedcomColumn::DefaultID, defaultId);
    row.setCell(GedcomColumn::CONC, conc);
    row.setCell(GedcomColumn::DataProblems, zero);
    row.setCell(GedcomColumn::GedcomProblems, zero);
    return row;
}

GridRow NewFamilyRow(const QString &familyOf, const QString &gedcom, const QString &id, const QString &indiId,
                     const QString &defaultId, bool checked, bool strikedOut)
{
    GridRow row = withCheckBox(FamilyColumn::Count, checked);
    // A starting value only: UpdateGedcomNumbers sets it again from the check box of the input
    // whose page number the key carries.
    row.strikedOut = strikedOut;
    row.setCell(FamilyColumn::FamilyOf, familyOf);
    row.setCell(FamilyColumn::Gedcom, gedcom);
    row.setCell(FamilyColumn::ID, id);
    row.setCell(FamilyColumn::IndiID, indiId);
    row.setCell(FamilyColumn::DefaultID, defaultId);
    return row;
}

GridRow FixedFamilyRow(const QString &caption, const QString &id, const QString &indiId, bool checked)
{
    GridRow row = withCheckBox(FamilyColumn::Count, checked);
    row.setCell(FamilyColumn::FamilyOf, caption);
    row.setCell(FamilyColumn::ID, id);
    row.setCell(FamilyColumn::IndiID, indiId);
    return row;
}

} // namespace telvor
