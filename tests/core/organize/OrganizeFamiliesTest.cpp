/*
 * Checks the family list: one row per family, followed by two fixed rows for people related
 * through marriage and for everyone else. Adding, removing, moving or checking a family renumbers
 * the rows and can switch the fixed ones between two forms. Other cases follow the ids, which are
 * either made from surnames or typed by the user, and what each edit does to the pending level.
 */
#include "OrganizeFixture.h"

#include "organize/OrganizeMessages.h"

using namespace telvor;
using namespace telvor::test;

namespace {

class OrganizeFamilies : public OrganizeFixture {
protected:
    // Two inputs are in place before each case: the number in front of a key such as "2@I17@"
    // picks one of them, here b.ged.
    OrganizeFamilies() { addInputs({s("/d/a.ged"), s("/d/b.ged")}); }

    QString caption(int row) const { return state.families().cell(row, FamilyColumn::FamilyOf); }
};

QStringList list(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out.append(s(item));
    return out;
}

} // namespace

TEST_F(OrganizeFamilies, FixedRowsSwitchWithTheNumberedFamilies)
{
    // No family: "Everyone", key and id "E", Related Through Marriage struck out and not numbered.
    EXPECT_EQ(state.families().count(), 2);
    EXPECT_EQ(caption(0), s("Others Related Through Marriage"));
    EXPECT_EQ(caption(1), s("Everyone"));
    EXPECT_EQ(familyKeys(), list({"RM", "E"}));
    EXPECT_EQ(familyIds(), list({"RM", "E"}));
    EXPECT_EQ(familyNums(), list({"", "1"}));
    EXPECT_TRUE(state.IsFamilyStruckOut(0));

    addFamily(s("1@I1@"), s("Adams"));
    EXPECT_EQ(caption(2), s("Everyone Else"));
    EXPECT_EQ(familyKeys(), list({"1@I1@", "RM", "EE"}));
    EXPECT_EQ(familyIds(), list({"Ada", "RM", "EE"}));
    EXPECT_EQ(familyNums(), list({"1", "2", "3"}));
    EXPECT_FALSE(state.IsFamilyStruckOut(1));

    // An unchecked family counts as none; an id the user chose on the last row stays.
    ASSERT_TRUE(state.SetFamilyID(2, s("ALL")).changed);
    ASSERT_TRUE(state.SetFamilyChecked(0, false));
    EXPECT_EQ(caption(2), s("Everyone"));
    EXPECT_EQ(familyKeys(), list({"1@I1@", "RM", "E"}));
    // "ALL" stays while the key beside it changes from "EE" to "E"; an id that is still the
    // built-in one changes with the key.
    EXPECT_EQ(familyIds(), list({"Ada", "RM", "ALL"}));
    // Neither the unchecked family nor the struck-out row uses up a number, so Everyone becomes 1.
    EXPECT_EQ(familyNums(), list({"", "", "1"}));
    EXPECT_TRUE(state.IsFamilyStruckOut(1));

    ASSERT_TRUE(state.SetFamilyChecked(0, true));
    EXPECT_EQ(familyKeys(), list({"1@I1@", "RM", "EE"}));
    EXPECT_EQ(familyIds(), list({"Ada", "RM", "ALL"}));

    // Unchecked fixed rows are not numbered either.
    ASSERT_TRUE(state.SetFamilyChecked(1, false));
    EXPECT_EQ(familyNums(), list({"1", "", "2"}));
}

TEST_F(OrganizeFamilies, AddingAFamily)
{
    // The surname is given apart from the displayed name, and the id is made from it: "Smi" from
    // Smith, not "Jon" from the last word.
    names.add(s("2@I17@"), s("Mary (Smith) Jones"), s("Smith"));
    // Text behind the second @ is cut off, so the row's key is "2@I17@", and adding that key again
    // is refused as a duplicate.
    ASSERT_TRUE(state.AddToOrganizeFamiliesList(s("2@I17@trailing")));
    EXPECT_EQ(pending.level(), 3);
    EXPECT_TRUE(state.applyEnabled());
    const GridRow &row = state.families()[0];
    EXPECT_EQ(row.cells, list({"Mary (Smith) Jones", "B", "1", "Smi", "2@I17@", "Smi"}));
    EXPECT_TRUE(row.checked);
    EXPECT_TRUE(row.isCheckable());
    EXPECT_FALSE(row.strikedOut);

    EXPECT_FALSE(state.AddToOrganizeFamiliesList(s("2@I17@")));
    for (const char *bad : {"", "RM", "EE", "I17"})
        EXPECT_FALSE(state.AddToOrganizeFamiliesList(s(bad))) << bad;
    EXPECT_EQ(state.families().count(), 3);

    // A person of an unchecked input, or of no input in the list, heads a struck-out row.
    state.SetGedcomChecked(0, false);
    // New families go in above the fixed rows, in the order they were added.
    ASSERT_TRUE(state.AddToOrganizeFamiliesList(s("1@I2@")));
    ASSERT_TRUE(state.AddToOrganizeFamiliesList(s("9@I2@")));
    EXPECT_EQ(familyKeys(), list({"2@I17@", "1@I2@", "9@I2@", "RM", "EE"}));
    // An unchecked input still supplies its id, "A"; for number 9 there is no input, so the cell
    // stays empty.
    EXPECT_EQ(column(state.families(), FamilyColumn::Gedcom), list({"B", "A", "", "", ""}));
    EXPECT_EQ(familyNums(), list({"1", "", "", "2", "3"}));
    EXPECT_TRUE(state.IsFamilyStruckOut(1));
    EXPECT_TRUE(state.IsFamilyStruckOut(2));
}

TEST_F(OrganizeFamilies, DefaultFamilyIds)
{
    // With mixed case, "van" and "Van" are different ids and neither needs a number.
    state.SetIdFormat(NumberingSettings::IdCase::MixedCase);
    addFamily(s("1@I1@"), s("van Dyke"));
    addFamily(s("1@I2@"), s("Vanderbilt"));
    addFamily(s("1@I3@"), s("Smith"));
    addFamily(s("1@I4@"), s("Smith"));
    addFamily(s("1@I5@"), QString());
    addFamily(s("1@I6@"), QString());
    EXPECT_EQ(familyIds(), list({"van", "Van", "Smi", "Smi2", "???", "???2", "RM", "EE"}));
    // The fixed rows have no default id, yet their built-in ids must not show as bold.
    EXPECT_EQ(column(state.families(), FamilyColumn::DefaultID),
              list({"van", "Van", "Smi", "Smi2", "???", "???2", "", ""}));
    for (int row = 0; row < state.families().count(); ++row)
        EXPECT_FALSE(state.IsFamilyIdBold(row)) << row;
}

TEST_F(OrganizeFamilies, DefaultFamilyIdsUnderAllCapsDoNotDifferOnlyInCase)
{
    addFamily(s("1@I1@"), s("van Dyke"));
    addFamily(s("1@I2@"), s("Vanderbilt"));
    // Ids are compared without case here, because both would be printed as "VAN". The rows keep
    // their own spelling, and the capitals appear only in BuildSectionID.
    EXPECT_EQ(familyIds(), list({"van", "Van2", "RM", "EE"}));
    EXPECT_EQ(state.BuildSectionID(1, state.FamilyID(0)), s("VAN-"));
    EXPECT_EQ(state.BuildSectionID(2, state.FamilyID(1)), s("VAN2-"));
}

TEST_F(OrganizeFamilies, NoSurnameTextIsUsedWholeAndStillMadeUnique)
{
    state.SetFamilyIdLength(1);
    // The length of 1 cuts "Smith" to "S" but not this replacement text, whose second use becomes
    // "Unknown2".
    table.SetCustomText(s("~NONAME2"), s("Unknown"), true);
    addFamily(s("1@I1@"), QString());
    addFamily(s("1@I2@"), QString());
    addFamily(s("1@I3@"), s("Smith"));
    EXPECT_EQ(familyIds(), list({"Unknown", "Unknown2", "S", "RM", "EE"}));
}

TEST_F(OrganizeFamilies, RemovingAndMoving)
{
    addFamily(s("1@I1@"), s("Adams"));
    addFamily(s("1@I2@"), s("Baker"));
    addFamily(s("1@I3@"), s("Cole"));
    // After this the level is 0 and Apply is off, so the refused removals below can be seen to
    // change neither.
    settle();

    // A refusal returns the message to show; a successful removal returns an empty string, as
    // further down.
    EXPECT_EQ(state.DeleteFromOrganizeFamiliesList(3), OrganizeMessages::CannotRemoveRelatedThroughMarriage());
    EXPECT_EQ(state.DeleteFromOrganizeFamiliesList(4), OrganizeMessages::CannotRemoveEveryoneElse());
    EXPECT_EQ(OrganizeMessages::CannotRemoveRelatedThroughMarriage(), s("Cannot remove \"Related Through Marriage\""));
    EXPECT_EQ(OrganizeMessages::CannotRemoveEveryoneElse(), s("Cannot remove \"Everyone Else\"."));
    EXPECT_EQ(state.families().count(), 5);
    EXPECT_EQ(pending.level(), 0);
    EXPECT_FALSE(state.applyEnabled());

    EXPECT_FALSE(state.MoveFamily(0, 3)); // nothing is dropped on a fixed row
    EXPECT_FALSE(state.MoveFamily(4, 0)); // and a fixed row never moves
    // Ids move with their rows and are not made anew for the new positions.
    ASSERT_TRUE(state.MoveFamily(2, 0));
    EXPECT_EQ(familyIds(), list({"Col", "Ada", "Bak", "RM", "EE"}));
    EXPECT_EQ(pending.level(), 3);

    state.SetFamilyChecked(0, false);
    EXPECT_EQ(state.DeleteFromOrganizeFamiliesList(1), QString());
    EXPECT_EQ(familyIds(), list({"Col", "Bak", "RM", "EE"}));
    // The unchecked Cole row has no number, and counting starts at Baker. Since Baker is still
    // checked, the last row remains "EE".
    EXPECT_EQ(familyNums(), list({"", "1", "2", "3"}));
}

TEST_F(OrganizeFamilies, EditingTheId)
{
    addFamily(s("1@I1@"), s("Smith"));
    addFamily(s("1@I2@"), s("Smith"));
    settle();

    EditResult r = state.SetFamilyID(0, s("smith line"));
    // Two rules warn about the same text: the space, which becomes an underscore, and the small
    // letters, which are only reported.
    EXPECT_EQ(r.warnings, QStringList({OrganizeMessages::NoSpacesInIds(), OrganizeMessages::FamilyIdInAllCaps()}));
    EXPECT_EQ(state.FamilyID(0), s("smith_line")); // kept as typed; capitals only at use
    EXPECT_TRUE(state.IsFamilyIdBold(0));
    EXPECT_EQ(pending.level(), 2);
    EXPECT_TRUE(state.SetFamilyID(0, s("SL")).warnings.isEmpty());

    // Cleared ids: the default made unique over all rows, or the fixed rows' own.
    r = state.SetFamilyID(0, QString());
    EXPECT_EQ(r.warnings.first(), OrganizeMessages::FamilyNeedsId());
    // The other row holds "Smi2", so the next free number is 3. The first Smith would get "Smi" by
    // default, which is why the new id shows as bold.
    EXPECT_EQ(state.FamilyID(0), s("Smi3"));
    EXPECT_TRUE(state.IsFamilyIdBold(0)); // not the default of its position
    state.SetFamilyID(3, QString());
    state.SetFamilyID(2, QString());
    EXPECT_EQ(familyIds().mid(2), list({"RM", "EE"}));

    // The fixed rows' ids are bold only when the user chose them.
    EXPECT_FALSE(state.IsFamilyIdBold(2));
    EXPECT_FALSE(state.IsFamilyIdBold(3));
    state.SetFamilyID(2, s("OTHERS"));
    // The last row's key is "EE" here, but "E" also counts as a built-in id and is not bold.
    state.SetFamilyID(3, s("E"));
    EXPECT_TRUE(state.IsFamilyIdBold(2));
    EXPECT_FALSE(state.IsFamilyIdBold(3));
    state.SetFamilyID(3, s("REST"));
    EXPECT_TRUE(state.IsFamilyIdBold(3));
}

TEST_F(OrganizeFamilies, ClearedIdOfEveryoneFollowsItsKey)
{
    // Without families the last row has the key "E", so clearing its id must give "E" and not
    // "EE".
    state.SetFamilyID(1, s("X"));
    state.SetFamilyID(1, QString());
    EXPECT_EQ(state.FamilyID(1), s("E"));
}

TEST_F(OrganizeFamilies, LongerIdsRecomputeOnlyAutomaticIds)
{
    addFamily(s("1@I1@"), s("Smith"));
    addFamily(s("1@I2@"), s("Jones"));
    addFamily(s("1@I3@"), s("Smithers"));
    // A typed id, which the longer length must leave alone.
    state.SetFamilyID(1, s("JJ"));
    settle();

    state.SetFamilyIdLength(4);
    // Smith and Smithers are both cut to "Smit", so the second gets a number.
    EXPECT_EQ(familyIds(), list({"Smit", "JJ", "Smit2", "RM", "EE"}));
    // The default of the row with the typed id is not recomputed either: it stays "Jon" and does
    // not become "Jone".
    EXPECT_EQ(column(state.families(), FamilyColumn::DefaultID), list({"Smit", "Jon", "Smit2", "", ""}));
    EXPECT_EQ(pending.level(), 2);
    EXPECT_TRUE(state.applyEnabled());
    EXPECT_EQ(state.NumberingPreview(), s("FAMI-26"));

    // Loaded settings are taken as saved: the ids already match them.
    settle();
    NumberingSettings loaded = state.numbering();
    loaded.familyIdLength = 6;
    state.LoadNumberingSettings(loaded);
    EXPECT_EQ(state.numbering().familyIdLength, 6);
    EXPECT_EQ(familyIds(), list({"Smit", "JJ", "Smit2", "RM", "EE"}));
    // Loading leaves the ids as they are but still raises the level, as an edit of the length
    // does.
    EXPECT_EQ(pending.level(), 2);

    settle();
    state.SetFamilyIdLength(6); // unchanged
    // Lengths above 20 are cut to 20. Both surnames then fit whole and differ, so the number
    // behind the second one goes away.
    state.SetFamilyIdLength(99);
    EXPECT_EQ(state.numbering().familyIdLength, 20);
    EXPECT_EQ(familyIds(), list({"Smith", "JJ", "Smithers", "RM", "EE"}));
}
