/*
 * Drives the input-file list of the organize state through adding, checking, moving, removing and
 * editing rows, and checks what each step does to ids, running numbers and the family rows. A
 * family belongs to an input through the number before the "@" in its person key, so tests with
 * families first give the inputs their numbers. Edits report themselves twice, as a return value
 * and as a pending level with the Apply flag. settle() clears the last two between steps, so that
 * an expectation sees just the edits after it.
 */
#include "OrganizeFixture.h"

#include "organize/OrganizeMessages.h"

using namespace telvor;
using namespace telvor::test;

namespace {

class OrganizeGedcoms : public OrganizeFixture {};

// Builds any expected list from UTF-8 literals, so it serves for ids, numbers and keys as well as
// for paths.
QStringList paths(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out.append(s(item));
    return out;
}

} // namespace

TEST_F(OrganizeGedcoms, DefaultIdsInBothCases)
{
    // The order of the files matters: all three smith files shorten to SMI, so the first keeps it
    // and the later ones get 2 and 3. The ab files collide in the same way.
    const QStringList files = paths({"/d/Smith Family.ged", "/d/Smith2.ged", "/e/smith.ged", "/a/ab.ged", "/b/ab.ged",
                                     "/c/ab.ged"});
    state.AddGedcomFiles(files, OrganizeState::AddedBy::AddButton);
    EXPECT_EQ(gedcomIds(), paths({"SMI", "SMI2", "SMI3", "AB", "AB2", "AB3"}));
    // The default id includes the number added for uniqueness, so SMI2 is itself a default.
    EXPECT_EQ(column(state.gedcoms(), GedcomColumn::DefaultID), gedcomIds());

    // The reset empties the list; without it the same paths would be refused as already included.
    state.InitializeOrganizeFile();
    state.SetIdFormat(NumberingSettings::IdCase::MixedCase);
    state.AddGedcomFiles(files, OrganizeState::AddedBy::AddButton);
    // Ids are compared with regard to case: "smi" differs from "Smi" and needs no number, while in
    // upper case the same file became SMI3.
    EXPECT_EQ(gedcomIds(), paths({"Smi", "Smi2", "smi", "ab", "ab2", "ab3"}));
    for (int row = 0; row < state.gedcoms().count(); ++row)
        EXPECT_FALSE(state.IsGedcomIdBold(row)) << row;
}

TEST_F(OrganizeGedcoms, NewRowsAsTheDriverSeesThem)
{
    ASSERT_TRUE(state.AddGedcom(s("/home/ann/gen/Smith Family.ged")));
    EXPECT_EQ(state.GedcomFile(0), s("Smith Family.ged"));
    // The path keeps its closing slash, so path and file name join to the full path without a
    // separator.
    EXPECT_EQ(state.GedcomPath(0), s("/home/ann/gen/"));
    EXPECT_EQ(state.GedcomFullPath(0), s("/home/ann/gen/Smith Family.ged"));
    // Adding alone gives no input number; that is left to AssignPageNumbers().
    EXPECT_EQ(state.GedcomPageNum(0), QString());
    EXPECT_EQ(state.GedcomNeedToAutoOrg(0), s("0"));
    EXPECT_EQ(state.GedcomCONC(0), QString());
    EXPECT_EQ(state.gedcoms()[0].cell(GedcomColumn::DataProblems), s("0"));
    EXPECT_EQ(state.gedcoms()[0].cell(GedcomColumn::GedcomProblems), s("0"));
    EXPECT_TRUE(state.IsGedcomChecked(0));
    EXPECT_TRUE(state.gedcoms()[0].isCheckable());
    EXPECT_FALSE(state.IsGedcomHidden(0));

    state.SetGedcomLocation(0, s("/mnt/usb/smith.ged"));
    EXPECT_EQ(state.GedcomFullPath(0), s("/mnt/usb/smith.ged"));
}

TEST_F(OrganizeGedcoms, DuplicatePathsAndTheLevelOfAdding)
{
    // Dropped files raise level 3, files from the Add button level 4.
    QStringList refused = state.AddGedcomFiles(paths({"/d/a.ged", "/d/b.ged"}), OrganizeState::AddedBy::Drop);
    EXPECT_TRUE(refused.isEmpty());
    EXPECT_EQ(pending.level(), 3);
    EXPECT_TRUE(state.applyEnabled());
    settle();

    // A duplicate is judged by full path: /e/a.ged goes in although /d/a.ged has the same file
    // name. The refused list holds bare file names, ready for the message.
    refused = state.AddGedcomFiles(paths({"/d/a.ged", "/e/a.ged", "/d/b.ged"}), OrganizeState::AddedBy::AddButton);
    EXPECT_EQ(refused, paths({"a.ged", "b.ged"}));
    EXPECT_EQ(OrganizeMessages::FilesAlreadyIncluded(refused),
              s("Some files were already included and were not added again:\r\na.ged, b.ged"));
    EXPECT_EQ(state.gedcoms().count(), 3);
    EXPECT_EQ(pending.level(), 4);
    settle();

    // Nothing added: no edit.
    state.AddGedcomFiles(paths({"/d/a.ged"}), OrganizeState::AddedBy::AddButton);
    EXPECT_EQ(pending.level(), 0);
    EXPECT_FALSE(state.applyEnabled());
}

TEST_F(OrganizeGedcoms, RemovedRowStaysHiddenUntilReloadAndDoesNotCount)
{
    addInputs(paths({"/d/a.ged", "/d/b.ged", "/d/c.ged"}));
    ASSERT_TRUE(state.RemoveGedcom(0));
    EXPECT_EQ(pending.level(), 4);
    EXPECT_TRUE(state.IsGedcomHidden(0));
    // The hidden row keeps its place with an empty running number, and b and c move up to 1 and 2.
    // Their input numbers stay 2 and 3, which is why "2@I1@" still finds row 1 below.
    EXPECT_EQ(gedcomNums(), paths({"", "1", "2"}));
    EXPECT_EQ(state.FindGedcomItem(s("1@I1@")), -1);
    EXPECT_EQ(state.FindGedcomItem(s("2@I1@")), 1);

    // Only visible rows are duplicates, and only they make ids unique.
    ASSERT_TRUE(state.AddGedcom(s("/d/a.ged")));
    EXPECT_EQ(state.GedcomID(3), s("A"));

    // This is where row indexes shift: the newly added a.ged goes from row 3 to row 2.
    state.DeleteHiddenGedcoms();
    EXPECT_EQ(column(state.gedcoms(), GedcomColumn::File), paths({"b.ged", "c.ged", "a.ged"}));
    EXPECT_EQ(gedcomNums(), paths({"1", "2", "3"}));
}

TEST_F(OrganizeGedcoms, UncheckedFirstRowAndRowNumbers)
{
    addInputs(paths({"/d/a.ged", "/d/b.ged"}));
    ASSERT_TRUE(state.SetGedcomChecked(0, false));
    EXPECT_EQ(pending.level(), 3);
    EXPECT_EQ(gedcomNums(), paths({"", "1"}));
    EXPECT_FALSE(state.SetGedcomChecked(0, false)); // no change, no edit

    // Row numbers count every row, not the running numbers.
    EXPECT_EQ(state.GetGedcomID(s("1")), s("A"));
    EXPECT_EQ(state.GetGedcomID(s("2")), s("B"));
    // "1" means the first row, which is unchecked, although running number 1 now stands on the
    // second.
    EXPECT_FALSE(state.IsGCNumChecked(s("1")));
    EXPECT_TRUE(state.IsGCNumChecked(s("2")));
    // With two rows, "3" is the first number past the end.
    for (const char *bad : {"0", "3", "-1", "x", ""}) {
        EXPECT_EQ(state.GetGedcomID(s(bad)), QString()) << bad;
        EXPECT_FALSE(state.IsGCNumChecked(s(bad))) << bad;
    }

    // With a single row there is nothing to tell apart.
    state.InitializeOrganizeFile();
    addInputs(paths({"/d/a.ged"}));
    EXPECT_EQ(state.GetGedcomID(s("1")), QString());
    EXPECT_TRUE(state.IsGCNumChecked(s("1")));
}

TEST_F(OrganizeGedcoms, FindGedcomItemNeedsAnInputNumber)
{
    state.AddGedcomFiles(paths({"/d/a.ged"}), OrganizeState::AddedBy::AddButton); // no input number yet
    // "@I1@" has an empty number and the row has none yet either; two empty numbers must not count
    // as a match.
    for (const char *key : {"", "I1", "@I1@", "1@I1@"})
        EXPECT_EQ(state.FindGedcomItem(s(key)), -1) << key;
    state.AssignPageNumbers();
    EXPECT_EQ(state.FindGedcomItem(s("1@I1@")), 0);
    // The part up to the "@" is enough; the person's id behind it plays no role in finding the
    // input.
    EXPECT_EQ(state.FindGedcomItem(s("1@")), 0);
}

TEST_F(OrganizeGedcoms, EditingTheId)
{
    addInputs(paths({"/d/smith.ged", "/d/jones.ged"}));
    addFamily(s("1@I1@"), s("Smith"));
    addFamily(s("2@I5@"), s("Jones"));
    settle();

    EditResult r = state.SetGedcomID(0, s("my smiths"));
    EXPECT_TRUE(r.changed);
    // The warning does not refuse the edit: the id is taken with its spaces turned into
    // underscores.
    EXPECT_EQ(r.warnings, QStringList{OrganizeMessages::NoSpacesInIds()});
    EXPECT_EQ(state.GedcomID(0), s("my_smiths"));
    EXPECT_TRUE(state.IsGedcomIdBold(0));
    // The family of this input shows the id as corrected; the other keeps its own.
    EXPECT_EQ(column(state.families(), FamilyColumn::Gedcom), paths({"my_smiths", "JON", "", ""}));
    EXPECT_EQ(pending.level(), 3);
    EXPECT_TRUE(state.applyEnabled());

    // Blanks are not an empty id: three spaces become three underscores, and the default does not
    // come back.
    r = state.SetGedcomID(0, s("   "));
    EXPECT_EQ(state.GedcomID(0), s("___"));

    r = state.SetGedcomID(0, QString());
    EXPECT_EQ(r.warnings, QStringList{OrganizeMessages::GedcomNeedsId()});
    EXPECT_EQ(state.GedcomID(0), s("SMI"));
    EXPECT_FALSE(state.IsGedcomIdBold(0));
    EXPECT_EQ(state.families().cell(0, FamilyColumn::Gedcom), s("SMI"));

    // A cleared id is made unique against all rows, later ones included.
    ASSERT_TRUE(state.SetGedcomID(1, s("SMI")).changed);
    state.SetGedcomID(0, QString());
    EXPECT_EQ(state.GedcomID(0), s("SMI2"));

    // Entering the id the row already has is no edit.
    EXPECT_FALSE(state.SetGedcomID(0, s("SMI2")).changed);
}

TEST_F(OrganizeGedcoms, EditingConc)
{
    addInputs(paths({"/d/a.ged"}));
    EditResult r = state.SetGedcomCONC(0, s("1"));
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(r.warnings.isEmpty());
    EXPECT_EQ(state.GedcomCONC(0), s("1"));
    EXPECT_EQ(pending.level(), 4);

    // A bad value empties the cell; the earlier "1" is not kept.
    r = state.SetGedcomCONC(0, s("2"));
    EXPECT_EQ(r.warnings, QStringList{OrganizeMessages::BadConcValue()});
    EXPECT_EQ(state.GedcomCONC(0), QString());
    EXPECT_TRUE(OrganizeMessages::BadConcValue().endsWith(s("It is being set to \"\" to tell Telvor to guess it.")));
}

TEST_F(OrganizeGedcoms, RemovingTakesItsFamiliesButNotTheFixedRows)
{
    addInputs(paths({"/d/a.ged", "/d/b.ged"}));
    addFamily(s("1@I1@"), s("Adams"));
    addFamily(s("2@I1@"), s("Baker"));
    addFamily(s("1@I2@"), s("Adler"));
    ASSERT_TRUE(state.RemoveGedcom(0));
    // Families of the removed input leave the list at once, on both sides of Baker, whereas the
    // input row itself is just hidden.
    EXPECT_EQ(familyKeys(), paths({"2@I1@", "RM", "EE"}));
    EXPECT_EQ(familyNums(), paths({"1", "2", "3"}));

    ASSERT_TRUE(state.RemoveGedcom(1));
    // With no ordinary family left, the key of the last row changes from EE to E.
    EXPECT_EQ(familyKeys(), paths({"RM", "E"}));
    EXPECT_FALSE(state.RemoveGedcom(1)); // already removed
}

TEST_F(OrganizeGedcoms, UncheckingStrikesItsFamiliesAndRecheckingRestoresThem)
{
    addInputs(paths({"/d/a.ged", "/d/b.ged"}));
    addFamily(s("1@I1@"), s("Adams"));
    addFamily(s("2@I1@"), s("Baker"));
    addFamily(s("12@I1@"), s("Cole")); // no such input: struck from the start, and "1@" is not its prefix
    // Cole has no number, so the two fixed rows follow Baker as 3 and 4.
    EXPECT_EQ(familyNums(), paths({"1", "2", "", "3", "4"}));

    state.SetGedcomChecked(0, false);
    EXPECT_TRUE(state.IsFamilyStruckOut(0));
    EXPECT_FALSE(state.IsFamilyStruckOut(1));
    EXPECT_EQ(familyNums(), paths({"", "1", "", "2", "3"}));

    state.SetGedcomChecked(1, false);
    // With all families struck out, the related-through-marriage row is struck too and the last
    // row becomes 1.
    EXPECT_EQ(familyNums(), paths({"", "", "", "", "1"}));
    EXPECT_TRUE(state.IsFamilyStruckOut(state.relatedThroughMarriageRow()));
    EXPECT_EQ(familyKeys().last(), s("E"));

    state.SetGedcomChecked(0, true);
    state.SetGedcomChecked(1, true);
    EXPECT_EQ(familyNums(), paths({"1", "2", "", "3", "4"}));
    // Rechecking the inputs does not restore Cole, since input 12 still does not exist.
    EXPECT_TRUE(state.IsFamilyStruckOut(2));
}

TEST_F(OrganizeGedcoms, MovingRenumbers)
{
    addInputs(paths({"/d/a.ged", "/d/b.ged", "/d/c.ged"}));
    state.SetGedcomChecked(1, false);
    settle();
    // The arguments are the old and the new row: c goes from row 2 to row 0, and a and b move down
    // one.
    ASSERT_TRUE(state.MoveGedcom(2, 0));
    EXPECT_EQ(column(state.gedcoms(), GedcomColumn::File), paths({"c.ged", "a.ged", "b.ged"}));
    EXPECT_EQ(gedcomNums(), paths({"1", "2", ""}));
    EXPECT_EQ(pending.level(), 3);
    // A move to the same row or past the last row is refused.
    EXPECT_FALSE(state.MoveGedcom(1, 1));
    EXPECT_FALSE(state.MoveGedcom(0, 3));
}

TEST_F(OrganizeGedcoms, NewInputNumbersKeepFamiliesOnTheirPeople)
{
    addInputs(paths({"/d/a.ged", "/d/b.ged", "/d/c.ged"}));
    addFamily(s("2@I1@"), s("Baker"));
    addFamily(s("3@I7@"), s("Cole"));
    state.RemoveGedcom(0);
    // The hidden a still holds row 0, so this gives a, c, b.
    state.MoveGedcom(2, 1); // c before b

    state.DeleteHiddenGedcoms();
    // c and b are left and get 1 and 2. Cole's key must follow from 3 to 1, while Baker's stays 2
    // because b is second both times. The order of the families does not change.
    state.AssignPageNumbers();
    EXPECT_EQ(column(state.gedcoms(), GedcomColumn::PageNum), paths({"1", "2"}));
    EXPECT_EQ(familyKeys(), paths({"2@I1@", "1@I7@", "RM", "EE"}));
    EXPECT_EQ(state.FindGedcomItem(state.FamilyIndiID(0)), 1);
    EXPECT_EQ(state.GedcomFile(state.FindGedcomItem(state.FamilyIndiID(1))), s("c.ged"));
}
