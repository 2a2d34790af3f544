/*
 * Drives the whole main window over a copy of a sample family file and checks that report,
 * contents tree, find commands and histories stay in step. The fixture opens the file with user
 * settings of its own and lets ScriptedDialogs answer and record the dialogs. Tests mostly trigger
 * the window's actions by name and then compare what the different parts show. The last two close
 * the window first and then read the stored settings, one of them also through a second window.
 */
#include "../GuiTestSupport.h"
#include "dialogs/StillProcessingWindow.h"
#include "TestSupport.h"
#include "navigation/FindCommands.h"
#include "navigation/FindDialog.h"
#include "navigation/NavigationCommands.h"
#include "report/AssembledReport.h"
#include "report/ReportTextEdit.h"
#include "report/ReportView.h"
#include "shell/MainWindow.h"
#include "tree/ContentsTreeView.h"

#include <QAction>
#include <QDockWidget>
#include <QLayout>
#include <QMenu>
#include <QSettings>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace telvor::test {
namespace {

// Returns object names and not captions, in menu order and without separators, so that a
// comparison does not depend on the wording of the menu.
QStringList texts(const QList<QAction *> &actions)
{
    QStringList out;
    for (QAction *act : actions) {
        if (!act->isSeparator())
            out << act->objectName();
    }
    return out;
}

class ReportNavigationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ged = scratch.copyIn(sourceDir() + QStringLiteral("/samples/family.ged"));
        // The second window in the settings test gets the same size, so the dock heights of both
        // can be compared.
        window.resize(960, 704);
        window.show();
        window.start({ged});
        ASSERT_TRUE(window.hasReport());
        // While the report has the focus, the item at its caret is the selected person.
        window.reportView()->textEdit()->clearFocus();
    }

    // Declared before the window, and so created earlier and destroyed later: the window finds
    // these settings both when it starts and when it closes.
    FreshUserSettings freshSettings;
    // The user drags the splitter beside the tree.
    void dragTree(int size, Qt::Orientation orientation)
    {
        window.resizeDocks({&window.navigation().treeDock()}, {size}, orientation);
        // Applies the new layout at once, so a test can read the dock's size without waiting for
        // events.
        window.layout()->activate();
    }

    ScratchDir scratch;
    QString ged;
    // The window gets a pointer to this object, so it must be declared first and outlive the
    // window.
    ScriptedDialogs dialogs;
    gui::MainWindow window{&dialogs};
};

TEST_F(ReportNavigationTest, InstantOrganizeMakesThePersonTheHeadOfTheReportAndRemembersIt)
{
    gui::ReportNavigation &navigation = window.navigation();
    navigation.setSelected(QStringLiteral("I1@I3@"));
    // Status tips and enabled states follow the selected person only when the commands are
    // updated, so this comes before the checks.
    window.UpdateCommandStates();
    QAction *instant = window.action(QStringLiteral("instantOrganize"));
    EXPECT_EQ(instant->statusTip(), QStringLiteral("Instant Organize: William Harlow"));
    EXPECT_EQ(window.action(QStringLiteral("addFamilyOf"))->statusTip(), QStringLiteral("Add Family of: William Harlow"));
    ASSERT_TRUE(instant->isEnabled());
    instant->trigger();

    ASSERT_TRUE(window.hasReport());
    // The organize row keeps the id without its leading "I": I1@I3@ is stored as 1@I3@.
    EXPECT_EQ(window.organize().FamilyIndiID(0), QStringLiteral("1@I3@"));
    EXPECT_FALSE(window.organize().IsFamilyChecked(window.organize().everyoneElseRow()));
    EXPECT_FALSE(window.action(QStringLiteral("everyoneElse"))->isChecked());
    EXPECT_TRUE(window.action(QStringLiteral("reload"))->isEnabled());
    // The person's family section heads the report, and the tree lists it.
    const SectionList &sections = window.report().sections();
    // Guards the access to index 2 below. The family section stands third, after two sections at
    // the front of the report.
    ASSERT_GT(sections.size(), 3);
    EXPECT_TRUE(sections.at(2).startsWith(QStringLiteral("R1@I3@"))) << sections.at(2).toStdString();
    // The third row at the top level of the tree must stand for the same section as position 2 in
    // the report.
    EXPECT_EQ(navigation.tree().contents().sectionIdOf(navigation.tree().contents().index(2, 0)), sections.at(2));
    ASSERT_EQ(navigation.instantHistory().entries().size(), 1);
    EXPECT_EQ(navigation.instantHistory().entries()[0].caption, QStringLiteral("William Harlow"));
    EXPECT_EQ(navigation.instantOrgHistoryMenu()->actions().size(), 1);
    EXPECT_EQ(navigation.instantOrgHistoryMenu()->actions()[0]->text(), QStringLiteral("&1 William Harlow"));
    saveScreenshot(window, QStringLiteral("instant-organize"));
}

TEST_F(ReportNavigationTest, HistoriesAreSavedWithTheOrganizeFileAndRestored)
{
    gui::ReportNavigation &navigation = window.navigation();
    gui::ReportView *view = window.reportView();
    // This reference points into the present report, so it is used only before Instant Organize
    // builds another one.
    const SectionList &sections = window.report().sections();
    view->ShowSection(sections.at(3));
    navigation.navigation().recordJump(sections.at(3), sections.at(5));
    view->ShowSection(sections.at(5));
    navigation.setSelected(QStringLiteral("I1@I1@"));
    window.action(QStringLiteral("instantOrganize"))->trigger();
    // A copy, because newReport empties the history that it is compared with later.
    const QList<gui::HistoryEntry> back = navigation.navigation().history().back();
    ASSERT_EQ(back.size(), 2);

    // The scripted dialog hands this path to saveAs, and the same path is opened again below.
    dialogs.fileToSave = scratch.path() + QStringLiteral("/saved.tlv");
    window.saveAs();
    window.newReport();
    // With the back list empty here, the two entries found after opening can only have come from
    // the saved file.
    EXPECT_TRUE(navigation.navigation().history().back().isEmpty());
    window.OpenFiles({dialogs.fileToSave}, false);
    ASSERT_TRUE(window.hasReport());
    EXPECT_EQ(navigation.navigation().history().back().size(), 2);
    EXPECT_EQ(navigation.navigation().history().back()[0].id, back[0].id);
    ASSERT_EQ(navigation.instantHistory().entries().size(), 1);
    EXPECT_EQ(navigation.instantHistory().entries()[0].id, QStringLiteral("I1@I1@"));
}

TEST_F(ReportNavigationTest, TheReportsContextMenuHasEveryCommandAndFindInTreeViewAlignsTheTree)
{
    gui::ReportNavigation &navigation = window.navigation();
    EXPECT_EQ(texts(navigation.reportContextMenu()->actions()),
              QStringList({QStringLiteral("back"), QStringLiteral("forward"), QStringLiteral("instantOrganize"),
                           QStringLiteral("addFamilyOf"), QStringLiteral("findInTreeView"), QStringLiteral("undo"),
                           QStringLiteral("redo"), QStringLiteral("cut"), QStringLiteral("copy"), QStringLiteral("paste"),
                           QStringLiteral("selectAll"), QStringLiteral("find"), QStringLiteral("findNext"),
                           QStringLiteral("findPrev"), QStringLiteral("allTags")}));

    // The caret in the index of names: the tree's item of that section is focused.
    gui::ReportView *view = window.reportView();
    const SectionList &sections = window.report().sections();
    int index = -1;
    // The loop does not stop at a match, so the last section whose id starts with "N+" is used.
    for (int position = 0; position < sections.size(); ++position) {
        if (sections.at(position).startsWith(QStringLiteral("N+")))
            index = position;
    }
    ASSERT_GE(index, 0);
    view->ShowSection(sections.at(index));
    // Searches for the rest of the id, after "N+", from the first visible character on, so an
    // earlier occurrence above the shown section is not taken.
    QTextCursor caret =
        view->document()->find(sections.at(index).mid(2), view->textEdit()->cursorForPosition(QPoint(0, 0)));
    // Drops the selection and leaves a bare caret at the end of the match, still inside the
    // section.
    caret.clearSelection();
    view->textEdit()->setTextCursor(caret);
    window.action(QStringLiteral("findInTreeView"))->trigger();
    gui::ContentsTreeView &tree = navigation.tree();
    EXPECT_EQ(tree.contents().sectionIdOf(tree.currentIndex()), sections.at(index));
    EXPECT_EQ(view->currentSection(), sections.at(index)) << "aligning the tree does not move the report";

    // Choosing another item shows its section; tiling puts the tree on top.
    tree.setCurrentIndex(tree.contents().index(0, 0));
    EXPECT_EQ(view->currentSection(), QStringLiteral("H"));
    window.action(QStringLiteral("tileTopBottom"))->trigger();
    EXPECT_EQ(window.dockWidgetArea(&navigation.treeDock()), Qt::TopDockWidgetArea);
    // The command for the arrangement already in use is disabled, and only the other one can be
    // chosen.
    window.UpdateCommandStates();
    EXPECT_FALSE(window.action(QStringLiteral("tileTopBottom"))->isEnabled());
    EXPECT_TRUE(window.action(QStringLiteral("tileLeftRight"))->isEnabled());
    saveScreenshot(window, QStringLiteral("tree-on-top"));
}

TEST_F(ReportNavigationTest, FindRunsThroughTheAssembledReport)
{
    gui::FindCommands &find = window.navigation().find();
    EXPECT_TRUE(find.find(QStringLiteral("Canterbury"), {false, true, true}));
    EXPECT_EQ(window.reportView()->textEdit()->textCursor().selectedText(), QStringLiteral("Canterbury"));
    EXPECT_FALSE(find.find(QStringLiteral("Nowhere-on-earth"), {}));
    EXPECT_EQ(dialogs.asked.last(), QStringLiteral("info: Search string \"Nowhere-on-earth\" not found"));
    // The successful search showed no dialog, so the failed one accounts for the only title.
    EXPECT_EQ(dialogs.titles, QStringList{QStringLiteral("Search complete")});
}

// The search writes the report on threads of its own: while it runs, nothing may rebuild the report,
// and closing the window stops the search instead.
TEST_F(ReportNavigationTest, ASearchRefusesProcessingAndClosingStopsIt)
{
    gui::FindCommands &find = window.navigation().find();
    // Kept for comparison, since the toggle tried during the search must leave this state as it
    // was.
    const bool everyoneElse = window.action(QStringLiteral("everyoneElse"))->isChecked();
    bool tried = false;
    // Runs in the middle of the search. The flag lets the two attempts happen once, although the
    // hook may be called for further sections.
    find.setSectionHook([&] {
        if (tried)
            return;
        tried = true;
        window.toggleEveryoneElse();
        // The window refuses to close and stops the search instead, which shows later as the
        // message "Search interrupted".
        EXPECT_FALSE(window.close());
    });
    EXPECT_FALSE(find.find(QStringLiteral("Nowhere-on-earth"), {}));
    ASSERT_TRUE(tried);
    EXPECT_EQ(window.stillProcessingWindow()->windowTitle(), QStringLiteral("Still Processing..."));
    EXPECT_EQ(window.action(QStringLiteral("everyoneElse"))->isChecked(), everyoneElse);
    EXPECT_EQ(dialogs.asked.last(), QStringLiteral("info: Search interrupted"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.hasReport());
    // The hook holds a reference to the local variable tried, while the window lives on after this
    // function, so it is removed here.
    find.setSectionHook({});
}

TEST_F(ReportNavigationTest, TheTilingCommandsKeepTheTreesSizeOnEachSide)
{
    gui::ReportNavigation &navigation = window.navigation();
    QDockWidget &dock = navigation.treeDock();
    EXPECT_NEAR(dock.width(), 268, 2) << "the width at the left when none was saved";
    // Each side has its own size: 300 wide at the left and 150 high on top. Changing sides twice
    // must bring back both, and neither may overwrite the other.
    dragTree(300, Qt::Horizontal);
    window.action(QStringLiteral("tileTopBottom"))->trigger();
    EXPECT_NEAR(dock.height(), 120, 2);
    dragTree(150, Qt::Vertical);
    window.action(QStringLiteral("tileLeftRight"))->trigger();
    EXPECT_NEAR(dock.width(), 300, 2) << "back at the left with the width it left with";
    window.action(QStringLiteral("tileTopBottom"))->trigger();
    EXPECT_NEAR(dock.height(), 150, 2);
    const gui::UserSettings &settings = window.userSettings();
    // Both sizes are already in the settings while the window is still open.
    EXPECT_NEAR(settings.treeWidth(0), 300, 2);
    EXPECT_NEAR(settings.treeHeight(), 150, 2);
}

TEST_F(ReportNavigationTest, TheTreesPlaceAndTheFindDialogAndHistoryAreKeptForTheNextRun)
{
    gui::FindCommands &find = window.navigation().find();
    // Canterbury is searched before Smith, and the newest search comes first, so Smith must be
    // stored as String1.
    find.find(QStringLiteral("Canterbury"), {});
    find.find(QStringLiteral("Smith"), {});
    // The dialog has to be opened here, because one that was never placed stores no position, as
    // the last test shows.
    find.findAction()->trigger();
    find.dialog()->move(140, 90);
    // Reads the position back instead of relying on the numbers passed to move, since the platform
    // may adjust them.
    const QPoint dialogAt = find.dialog()->pos();
    find.dialog()->close();
    window.action(QStringLiteral("tileTopBottom"))->trigger();
    dragTree(170, Qt::Vertical);
    ASSERT_TRUE(window.close());

    const std::shared_ptr<QSettings> raw = gui::UserSettings::open();
    // Brings in values that were written through another QSettings object before they are read.
    raw->sync();
    // The value 1 stands for the tree on top; the next test finds 2 for a tree left at the side.
    EXPECT_EQ(raw->value(QStringLiteral("Software/Telvor/View/TBorLR")).toInt(), 1);
    EXPECT_EQ(raw->value(QStringLiteral("Software/Telvor/FindHistory/String1")).toString(), QStringLiteral("Smith"));
    EXPECT_EQ(raw->value(QStringLiteral("Software/Telvor/FindHistory/String2")).toString(), QStringLiteral("Canterbury"));

    // The second window starts with the settings the first one left, so what it shows must come
    // from them. Its dialogs are declared first, to outlive it.
    ScriptedDialogs moreDialogs;
    gui::MainWindow next(&moreDialogs);
    next.resize(960, 704);
    next.show();
    gui::ReportNavigation &navigation = next.navigation();
    EXPECT_EQ(next.dockWidgetArea(&navigation.treeDock()), Qt::TopDockWidgetArea);
    EXPECT_NEAR(navigation.treeDock().height(), 170, 2);
    EXPECT_EQ(navigation.find().history(), (QStringList{QStringLiteral("Smith"), QStringLiteral("Canterbury")}));
    EXPECT_EQ(navigation.find().historyMenu()->actions().size(), 2);
    EXPECT_EQ(navigation.find().dialog()->pos(), dialogAt);
}

// The dialog is not opened and nothing is searched. The keys must then be missing altogether, not
// stored with a default, while the side of the tree is written in any case.
TEST_F(ReportNavigationTest, AFindDialogNeverPlacedKeepsNoPlace)
{
    ASSERT_TRUE(window.close());
    const std::shared_ptr<QSettings> raw = gui::UserSettings::open();
    raw->sync();
    EXPECT_FALSE(raw->contains(QStringLiteral("Software/Telvor/View/FindLeft")));
    EXPECT_EQ(raw->value(QStringLiteral("Software/Telvor/View/TBorLR")).toInt(), 2);
    EXPECT_FALSE(raw->contains(QStringLiteral("Software/Telvor/FindHistory/String1")));
}

} // namespace
} // namespace telvor::test
