/*
 * Checks how edits to the organize lists are applied, cancelled and reset. Apply and Ok take the
 * processing run as a callback; after an Apply the lists are kept as a snapshot, and Cancel goes
 * back to it or, if there is none, resets the lists. The pending level is tracked apart from the
 * lists, so restoring them does not lower it.
 */
#include "OrganizeFixture.h"

using namespace telvor;
using namespace telvor::test;

namespace {

class OrganizeApplyCancel : public OrganizeFixture {
protected:
    // What a processing run does to the lists on a reload, and how it ends.
    void reload()
    {
        // Hidden inputs are deleted before the pages are numbered, so that they take no page
        // number.
        state.DeleteHiddenGedcoms();
        state.AssignPageNumbers();
        state.RefreshTagsAfterReload();
        pending.SetPendingLevel(0);
        state.setApplyEnabled(false);
        ++runs;
    }

    // Tells a call of Ok that ran the callback from one that did not.
    int runs = 0;
};

} // namespace

TEST_F(OrganizeApplyCancel, ApplyPushesRunsAndTakesTheSnapshotAfterTheRun)
{
    state.AddGedcomFiles({s("/d/a.ged"), s("/d/b.ged")}, OrganizeState::AddedBy::AddButton);
    const int birt = state.tags().LookForItem(TagColumn::Tag, s("BIRT"));
    state.SetTagText(birt, s("Born"));
    ASSERT_TRUE(state.applyEnabled());
    EXPECT_EQ(pending.level(), 4);

    // Starts at a value the level never has here, so a callback that was not called cannot pass as
    // one.
    int levelSeen = -1;
    QString textSeen;
    // The level and text are read before reload(), which sets the level back to 0.
    state.Apply([&] {
        levelSeen = pending.level();
        textSeen = table.GetCustomText(s("BIRT"));
        reload();
    });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(levelSeen, 4);
    EXPECT_EQ(textSeen, s("Born")); // the texts are in force before the run
    EXPECT_FALSE(state.applyEnabled());
    ASSERT_TRUE(state.snapshot().has_value());
    EXPECT_EQ(*state.snapshot(), state.lists());
    EXPECT_EQ(state.GedcomPageNum(1), s("2")); // the run's own changes are part of it

    // OK without edits only hides the window.
    EXPECT_FALSE(state.Ok([&] { reload(); }));
    EXPECT_EQ(runs, 1);
    // Unchecking an input is an edit, so the following Ok runs the callback and returns true.
    state.SetGedcomChecked(0, false);
    EXPECT_TRUE(state.Ok([&] { reload(); }));
    EXPECT_EQ(runs, 2);
}

TEST_F(OrganizeApplyCancel, CancelRestoresTheSnapshotButKeepsThePendingLevel)
{
    state.AddGedcomFiles({s("/d/a.ged"), s("/d/b.ged")}, OrganizeState::AddedBy::AddButton);
    state.Apply([&] { reload(); });
    // The family is added between two applies, so Cancel must go back to the second snapshot; the
    // first holds the inputs without the family.
    names.add(s("1@I1@"), s("Ann Adams"), s("Adams"));
    state.AddToOrganizeFamiliesList(s("1@I1@"));
    state.Apply([&] { reload(); });
    const OrganizeLists applied = state.lists();

    // Edits of every kind, none applied.
    state.RemoveGedcom(1);
    state.SetGedcomID(0, s("MINE"));
    state.SetFamilyChecked(0, false);
    state.AddToOrganizeFamiliesList(s("1@I2@"));
    state.SetFamilyIdLength(5);
    state.SetIncludeFamilies(NumberingSettings::Format::DesNum);
    state.SetTagText(state.tags().LookForItem(TagColumn::Tag, s("BIRT")), s("Born"));
    state.SetCustomTextChecked(state.customTexts().LookForItem(CustomTextColumn::Tag, s("~XLOGMAX")), false);
    // Makes sure the edits took hold; otherwise the comparison after Cancel would pass without
    // anything being restored.
    ASSERT_NE(state.lists(), applied);
    ASSERT_EQ(pending.level(), 4);

    state.Cancel();
    EXPECT_EQ(state.lists(), applied);
    EXPECT_FALSE(state.applyEnabled());
    EXPECT_EQ(pending.level(), 4); // the cancelled edits still get their run
    EXPECT_EQ(table.GetCustomText(s("BIRT")), s("Birth"));
    // Row 1 is the input removed above. If it stayed hidden, DeleteHiddenGedcoms would drop it in
    // the next run.
    EXPECT_FALSE(state.IsGedcomHidden(1));
}

TEST_F(OrganizeApplyCancel, CancelWithoutSnapshotResets)
{
    // Nothing has been applied yet, so there is no snapshot to go back to, and the added input
    // disappears.
    state.AddGedcomFiles({s("/d/a.ged")}, OrganizeState::AddedBy::AddButton);
    state.SetFamilyIdLength(5);
    state.Cancel();
    EXPECT_TRUE(state.gedcoms().isEmpty());
    EXPECT_EQ(familyKeys(), QStringList({s("RM"), s("E")}));
    EXPECT_EQ(state.numbering().familyIdLength, 5); // a reset keeps the numbering settings
    EXPECT_FALSE(state.applyEnabled());
}

TEST_F(OrganizeApplyCancel, ResetClearsTheListsAndInstantOrganizeOrdering)
{
    addInputs({s("/d/a.ged")});
    names.add(s("1@I1@"), s("Ann Adams"), s("Adams"));
    state.AddToOrganizeFamiliesList(s("1@I1@"));
    state.SetWithinFamilies(NumberingSettings::Ordering::UpToAncestors);
    const int birt = state.tags().LookForItem(TagColumn::Tag, s("BIRT"));
    state.SetTagText(birt, s("Born"));
    // Puts "Born" into the table before the reset, which fills the tag list from there.
    state.SaveChangedTagAndCustomTextInfo();

    state.InitializeOrganizeFile();
    EXPECT_TRUE(state.gedcoms().isEmpty());
    EXPECT_EQ(familyKeys(), QStringList({s("RM"), s("E")}));
    EXPECT_EQ(state.numbering().withinFamilies, NumberingSettings::Ordering::DownFromAncestors);
    EXPECT_FALSE(state.applyEnabled());
    // The lists show the texts in force: the table is reset elsewhere, when files are opened.
    EXPECT_EQ(state.tags().cell(birt, TagColumn::Text), s("Born"));

    // This ordering survives the reset, unlike UpToAncestors above, which went back to
    // DownFromAncestors.
    state.SetWithinFamilies(NumberingSettings::Ordering::DescendantsOnly);
    state.InitializeOrganizeFile();
    EXPECT_EQ(state.numbering().withinFamilies, NumberingSettings::Ordering::DescendantsOnly);
}

TEST_F(OrganizeApplyCancel, LoadedListsAlwaysEndWithTheFixedRows)
{
    // Loads lists whose family rows lack the two fixed ones. Both must be added behind the loaded
    // row, and the last gets the key "EE" rather than "E" because a checked family is present.
    OrganizeLists lists = state.lists();
    lists.families.clear();
    lists.families.append(NewFamilyRow(s("Ann Adams"), s("A"), s("Ada"), s("1@I1@"), s("Ada"), true, false));
    state.LoadLists(lists);
    EXPECT_EQ(familyKeys(), QStringList({s("1@I1@"), s("RM"), s("EE")}));
    state.UpdateFamiliesListNumbers();
    EXPECT_EQ(familyNums(), QStringList({s("1"), s("2"), s("3")}));
}
