/*
 * Tests the Organize window against a main window that has really loaded the sample. Edits go
 * through the grids' models, buttons, keys or signals into the shared organize state, which
 * enables Apply and Cancel and raises a pending level saying how much work the next Apply has to
 * do. Apply runs that work once and brings the level back to 0; Cancel restores the lists of the
 * last snapshot but leaves the level. Most expectations therefore come in pairs: what the state or
 * the report holds, and what level is pending. Each test, and each row of the case tables, builds
 * its own Loaded.
 */
#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "organize/FamiliesPage.h"
#include "organize/GedcomsPage.h"
#include "organize/GridView.h"
#include "organize/NumberingPage.h"
#include "organize/OrganizeListModel.h"
#include "organize/OrganizeMessages.h"
#include "organize/OrganizeWindow.h"
#include "organize/TextsPage.h"
#include "report/AssembledReport.h"
#include "report/ReportView.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace telvor::test {
namespace {


using gui::GridView;
using gui::ListPage;
using gui::MainWindow;
using gui::OrganizeWindow;

QString samplePath() { return sourceDir() + QStringLiteral("/samples/family.ged"); }

// The open in-place editor of a grid (closed ones linger until deleted later).
QLineEdit *editorOf(GridView *view) { return qobject_cast<QLineEdit *>(view->indexWidget(view->currentIndex())); }

// The main window with the sample loaded and its Organize window.
struct Loaded {
    // The window comes back on the page and in the place of the last run: every test starts afresh.
    FreshUserSettings freshSettings;
    ScratchDir scratch;
    // These initialisers rely on the order of declaration: the scratch folder must exist before
    // files are put into it, and the dialogs before the window that is given their address.
    QString gedA = scratch.copyIn(samplePath());
    QString gedB = scratch.write(QStringLiteral("second.ged"), "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Second/\n0 TRLR\n");
    ScriptedDialogs dialogs;
    MainWindow window{&dialogs};
    OrganizeWindow *organize = nullptr;

    // The file is loaded before the Organize window is shown, so a test begins with one GEDCOM
    // row, nothing pending and both windows open.
    Loaded()
    {
        window.resize(960, 704);
        window.show();
        window.start({gedA});
        // A plain pointer that this struct does not delete; it is good for as long as the main
        // window is.
        organize = window.organizeWindow();
        window.showOrganize();
    }

    // The live state behind the grids, not a copy: an edit made through a grid can be read here at
    // once, before any Apply.
    OrganizeState &state() { return window.organize(); }
    // 0 means that nothing is pending. The edits in these tests raise it to between 1 and 4, and
    // several edits leave the highest of their levels.
    int level() { return window.driver().pendingLevel(); }

    // The grid sets a cell as an ended in-place edit does.
    static bool edit(ListPage *page, int row, int column, QAnyStringView text)
    {
        // Rows are given as rows of the state's list; viewIndex turns them into the view's own,
        // which differ when rows are hidden. The result is false when the model refuses the text
        // or finds it unchanged.
        GridView *view = page->view();
        return view->model()->setData(view->viewIndex(row, column), text.toString(), Qt::EditRole);
    }
    // A click on a row's check box.
    static bool check(ListPage *page, int row, bool checked)
    {
        // The check box sits in column 0 of every list, and a row whose box is disabled makes this
        // return false.
        GridView *view = page->view();
        return view->model()->setData(view->viewIndex(row, 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    static void click(ListPage *page, int row, const QString &caption)
    {
        // The row is focused first because the page's buttons act on the focused row and are
        // enabled according to it. A failed ASSERT leaves this helper only; the calling test
        // carries on.
        ASSERT_TRUE(page->view()->focusRow(row)) << caption.toStdString();
        QPushButton *button = page->button(caption);
        ASSERT_NE(button, nullptr) << caption.toStdString();
        ASSERT_TRUE(button->isEnabled()) << caption.toStdString();
        button->click();
    }
    QString cellShown(ListPage *page, int row, int column)
    {
        // Reads what the grid displays, so comparing it with the state shows whether the grid has
        // kept up.
        return page->view()->viewIndex(row, column).data().toString();
    }
    // Looks a row up by its key, so the tests do not depend on where a tag or a report text stands
    // in its list.
    int tagRow(QAnyStringView key) { return state().tags().LookForItem(TagColumn::Tag, key.toString()); }
    int reportRow(QAnyStringView key) { return state().customTexts().LookForItem(CustomTextColumn::Tag, key.toString()); }

    // Families of the sample's first people, applied, so that the level starts at 0.
    void addFamilies(int count)
    {
        // A family is keyed by the number of its GEDCOM and the person's id in it: for i = 2 the
        // key is "1@I2@". The added families stand above the two fixed rows, so the first of them
        // is row 0.
        for (int i = 1; i <= count; ++i)
            state().AddToOrganizeFamiliesList(QStringLiteral("1@I%1@").arg(i));
        organize->apply();
    }
    // A text changed and applied, so that Use Default has something to do.
    void applyTagText(QAnyStringView key, QAnyStringView text)
    {
        // Goes past the grid and sets the text in the state directly; the Apply that follows
        // brings the level back to 0, so the case under test starts clean.
        state().SetTagText(tagRow(key), text.toString());
        organize->apply();
    }
    void applyReportText(QAnyStringView key, QAnyStringView text)
    {
        state().SetCustomTextText(reportRow(key), text.toString());
        organize->apply();
    }
    // Searches the text the view holds at the moment, without regard to case, so a section that is
    // not on view may have to be shown first.
    bool reportShows(const QString &text) { return !window.reportView()->document()->find(text).isNull(); }
};

TEST(OrganizeWindowTest, IsMadeOnceWithItsPagesAndButtonsAndShownAndHidden)
{
    Loaded l;
    OrganizeWindow *organize = l.organize;
    ASSERT_NE(organize, nullptr);
    EXPECT_TRUE(organize->isVisible());
    EXPECT_EQ(organize->windowTitle(), QStringLiteral("Organize"));
    QStringList tabs;
    for (int i = 0; i < organize->pages()->count(); ++i)
        tabs.append(organize->pages()->tabText(i));
    // The order matters beyond looks: the page numbers in the settings are these tab positions, so
    // Tags, the fourth tab, is stored as 3.
    EXPECT_EQ(tabs.join(u','), QStringLiteral("GEDCOMs,Families,Numbering,Tags,Report"));
    QStringList buttons;
    for (const char *caption : {"&Save...", "OK", "Cancel", "A&pply", "Help"}) {
        const auto found = organize->findChildren<QPushButton *>();
        // Captions are compared with their ampersands, which mark the shortcut letter and are part
        // of a button's text in Qt.
        if (std::any_of(found.begin(), found.end(), [&](QPushButton *b) { return b->text() == QLatin1String(caption); }))
            buttons.append(QString::fromLatin1(caption));
    }
    EXPECT_EQ(buttons.size(), 5) << buttons.join(u',').toStdString();
    EXPECT_FALSE(organize->applyButton()->isEnabled());
    EXPECT_FALSE(organize->cancelButton()->isEnabled());

    // The grid shows the live rows: the loaded file, numbered and with its page number.
    EXPECT_EQ(l.cellShown(organize->gedcomsPage(), 0, GedcomColumn::File), QStringLiteral("family.ged"));
    EXPECT_EQ(l.cellShown(organize->gedcomsPage(), 0, GedcomColumn::Num), QStringLiteral("1"));
    EXPECT_TRUE(organize->familiesPage()->button(QStringLiteral("&Add..."))->isEnabled());

    organize->close();
    EXPECT_FALSE(organize->isVisible());
    l.window.action(QStringLiteral("organize"))->trigger();
    // Closing only hides the window. The action must bring back the same object, since pages and
    // pointers handed out earlier belong to it.
    EXPECT_EQ(l.window.organizeWindow(), organize);
    EXPECT_TRUE(organize->isVisible());

    const struct {
        OrganizeWindow::Page page;
        const char *name;
    } pages[] = {{OrganizeWindow::GedcomsPageIndex, "organize-gedcoms"},
                 {OrganizeWindow::FamiliesPageIndex, "organize-families"},
                 {OrganizeWindow::NumberingPageIndex, "organize-numbering"},
                 {OrganizeWindow::TagsPageIndex, "organize-tags"},
                 {OrganizeWindow::ReportPageIndex, "organize-report"}};
    l.addFamilies(2);
    l.state().SetGedcomID(0, QStringLiteral("Mine"));
    // The ID above was set in the state and not through a grid, so the window has to be told to
    // redraw before the pictures are taken.
    l.organize->stateChanged();
    for (const auto &page : pages) {
        organize->showPage(page.page);
        saveScreenshot(*organize, QString::fromLatin1(page.name));
    }
}

// Each edit enables Apply and Cancel and raises the pending level to what it needs.
TEST(OrganizeWindowTest, EveryEditRaisesTheLevelItNeeds)
{
    using Edit = std::function<void(Loaded &)>;
    // Each case has an optional preparation, the edit, and the level the edit must leave. The same
    // result can need different levels by different routes: a file added with the button asks for
    // 4 and a dropped one for 3, and a tag text typed in asks for 2 while going back to the
    // default asks for 1.
    const struct {
        const char *name;
        Edit prepare;
        Edit edit;
        int level;
    } cases[] = {
        {"GEDCOM added with Add", {}, [](Loaded &l) {
             l.dialogs.filesToOpen = {l.gedB};
             l.organize->gedcomsPage()->button(QStringLiteral("&Add..."))->click();
             EXPECT_EQ(l.state().gedcoms().count(), 2);
         }, 4},
        {"GEDCOM dropped", {}, [](Loaded &l) { l.organize->addDroppedFiles({l.gedB}); }, 3},
        {"GEDCOM removed", {}, [](Loaded &l) {
             // Removing does not delete the row at once. It is marked hidden in the state and left
             // out of the view, so the view's index for it is invalid.
             Loaded::click(l.organize->gedcomsPage(), 0, QStringLiteral("Remov&e"));
             EXPECT_TRUE(l.state().IsGedcomHidden(0));
             EXPECT_FALSE(l.organize->gedcomsPage()->view()->viewIndex(0, 0).isValid()) << "hidden rows are not shown";
         }, 4},
        {"GEDCOM unchecked", {}, [](Loaded &l) { EXPECT_TRUE(Loaded::check(l.organize->gedcomsPage(), 0, false)); }, 3},
        {"GEDCOM moved", [](Loaded &l) {
             // Moving needs a second row. Applying the drop takes its level away, so the 3
             // expected afterwards comes from the move.
             l.organize->addDroppedFiles({l.gedB});
             l.organize->apply();
         }, [](Loaded &l) {
             Loaded::click(l.organize->gedcomsPage(), 1, QStringLiteral("Move &Up"));
             EXPECT_EQ(l.state().GedcomFile(0), QStringLiteral("second.ged"));
             // The focus goes along with the moved row, so a second click on Move Up would act on
             // the same file.
             EXPECT_EQ(l.organize->gedcomsPage()->view()->focusedRow(), 0);
         }, 3},
        {"GEDCOM ID changed", {}, [](Loaded &l) { EXPECT_TRUE(Loaded::edit(l.organize->gedcomsPage(), 0, GedcomColumn::ID, "Mine")); }, 3},
        {"GEDCOM CONC changed", {}, [](Loaded &l) { EXPECT_TRUE(Loaded::edit(l.organize->gedcomsPage(), 0, GedcomColumn::CONC, "1")); }, 4},
        {"family unchecked", [](Loaded &l) { l.addFamilies(1); },
         [](Loaded &l) { EXPECT_TRUE(Loaded::check(l.organize->familiesPage(), 0, false)); }, 3},
        {"family selected with Select", [](Loaded &l) { l.addFamilies(1); },
         [](Loaded &l) { Loaded::click(l.organize->familiesPage(), 0, QStringLiteral("Se&lect")); }, 3},
        {"family removed", [](Loaded &l) { l.addFamilies(1); }, [](Loaded &l) {
             // One added family and the two fixed rows make three; two are left after the removal.
             Loaded::click(l.organize->familiesPage(), 0, QStringLiteral("Remov&e"));
             EXPECT_EQ(l.state().families().count(), 2);
         }, 3},
        {"family moved down", [](Loaded &l) { l.addFamilies(2); }, [](Loaded &l) {
             const QString first = l.state().FamilyIndiID(0);
             Loaded::click(l.organize->familiesPage(), 0, QStringLiteral("Move &Down"));
             EXPECT_EQ(l.state().FamilyIndiID(1), first);
         }, 3},
        {"family ID changed", [](Loaded &l) { l.addFamilies(1); },
         [](Loaded &l) { EXPECT_TRUE(Loaded::edit(l.organize->familiesPage(), 0, FamilyColumn::ID, "HAR")); }, 2},
        {"numbering format", {}, [](Loaded &l) { l.organize->numberingPage()->formatBox()->setCurrentIndex(0); }, 2},
        {"numbering ordering", {}, [](Loaded &l) { l.organize->numberingPage()->withinFamiliesBox()->setCurrentIndex(3); }, 2},
        {"numbering id case", {}, [](Loaded &l) { l.organize->numberingPage()->idCaseGroup()->button(0)->click(); }, 2},
        {"numbering id length", {}, [](Loaded &l) { l.organize->numberingPage()->lengthBox()->setValue(5); }, 2},
        {"tag text edited", {}, [](Loaded &l) { EXPECT_TRUE(Loaded::edit(l.organize->tagsPage(), l.tagRow("BIRT"), TagColumn::Text, "Born")); }, 2},
        {"tag unchecked", {}, [](Loaded &l) { EXPECT_TRUE(Loaded::check(l.organize->tagsPage(), l.tagRow("BIRT"), false)); }, 1},
        {"tag text back to default", [](Loaded &l) { l.applyTagText("BIRT", "Born"); },
         [](Loaded &l) { Loaded::click(l.organize->tagsPage(), l.tagRow("BIRT"), QStringLiteral("Use &Default")); }, 1},
        {"report text edited", {}, [](Loaded &l) { EXPECT_TRUE(Loaded::edit(l.organize->reportPage(), l.reportRow("~TELSE"), CustomTextColumn::DisplayAs, "Others")); }, 1},
        {"report text back to default", [](Loaded &l) { l.applyReportText("~TELSE", "Others"); },
         [](Loaded &l) { Loaded::click(l.organize->reportPage(), l.reportRow("~TELSE"), QStringLiteral("Use &Default")); }, 1},
        {"report log cap unchecked", {}, [](Loaded &l) { EXPECT_TRUE(Loaded::check(l.organize->reportPage(), l.reportRow("~XLOGMAX"), false)); }, 4},
        {"report tree counts unchecked", {}, [](Loaded &l) { EXPECT_TRUE(Loaded::check(l.organize->reportPage(), l.reportRow("~XTVCOU"), false)); }, 2},
    };
    // Every case gets a new window, because a level once raised goes down only with an Apply and
    // would hide a later, lower one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Loaded l;
        if (c.prepare)
            c.prepare(l);
        // Checks the preparation: if it left something pending, the level found after the edit
        // would prove nothing.
        ASSERT_EQ(l.level(), 0);
        ASSERT_FALSE(l.organize->applyButton()->isEnabled());
        c.edit(l);
        EXPECT_EQ(l.level(), c.level);
        EXPECT_TRUE(l.state().applyEnabled());
        EXPECT_TRUE(l.organize->applyButton()->isEnabled());
        EXPECT_TRUE(l.organize->cancelButton()->isEnabled());
    }
}

// Edits that change nothing, and check boxes that cannot change, leave Apply off and the level at 0.
TEST(OrganizeWindowTest, RefusedOrEmptyEditsChangeNothing)
{
    Loaded l;
    // The FAM row is a tag whose check box cannot be changed. It is tried in four ways below: by
    // its flags, by setting the value, by the space bar and by the Select button.
    const int fam = l.tagRow(QStringLiteral("FAM"));
    GridView *tags = l.organize->tagsPage()->view();
    EXPECT_FALSE(tags->viewIndex(fam, 0).flags() & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(tags->viewIndex(fam, 0).data(gui::OrganizeListModel::CheckBoxDisabledRole).toBool());
    EXPECT_FALSE(Loaded::check(l.organize->tagsPage(), fam, false));
    ASSERT_TRUE(tags->focusRow(fam));
    QTest::keyClick(tags, Qt::Key_Space);
    EXPECT_FALSE(l.organize->tagsPage()->button(QStringLiteral("Se&lect"))->isEnabled());
    EXPECT_TRUE(l.state().tags()[fam].checked);

    // A heading row of the Report page: its text cannot be edited, in the grid or with the button.
    const int group = l.reportRow(QStringLiteral("+TextToDisplay"));
    GridView *report = l.organize->reportPage()->view();
    EXPECT_FALSE(report->viewIndex(group, CustomTextColumn::DisplayAs).flags() & Qt::ItemIsEditable);
    ASSERT_TRUE(report->focusRow(group));
    EXPECT_FALSE(l.organize->reportPage()->button(QStringLiteral("&Edit Text"))->isEnabled());
    // The text written is the one already there. The model answers false, so that ending an edit
    // without a change does not ask for an Apply.
    EXPECT_FALSE(Loaded::edit(l.organize->reportPage(), l.reportRow("~TELSE"), CustomTextColumn::DisplayAs,
                              l.state().customTexts().cell(l.reportRow("~TELSE"), CustomTextColumn::DisplayAs)));

    // Checked once at the end for all the attempts above, since a single one that got through
    // would have raised the level for good.
    EXPECT_EQ(l.level(), 0);
    EXPECT_FALSE(l.organize->applyButton()->isEnabled());
}

TEST(OrganizeWindowTest, ShowsTheWarningsOfRefusedAndCorrectedEdits)
{
    using Edit = std::function<void(Loaded &)>;
    // Each case lists the messages in the order they must appear, and then checks what became of
    // the value: put back, corrected, or kept as typed with only a warning.
    const struct {
        const char *name;
        Edit edit;
        QStringList messages;
        std::function<void(Loaded &)> after;
    } cases[] = {
        {"GEDCOM ID emptied",
         [](Loaded &l) { Loaded::edit(l.organize->gedcomsPage(), 0, GedcomColumn::ID, ""); },
         {OrganizeMessages::GedcomNeedsId()},
         [](Loaded &l) { EXPECT_FALSE(l.state().GedcomID(0).isEmpty()); }},
        {"GEDCOM ID with a space",
         [](Loaded &l) { Loaded::edit(l.organize->gedcomsPage(), 0, GedcomColumn::ID, "my file"); },
         {OrganizeMessages::NoSpacesInIds()},
         [](Loaded &l) { EXPECT_EQ(l.cellShown(l.organize->gedcomsPage(), 0, GedcomColumn::ID), QStringLiteral("my_file")); }},
        {"CONC out of range",
         [](Loaded &l) { Loaded::edit(l.organize->gedcomsPage(), 0, GedcomColumn::CONC, "7"); },
         {OrganizeMessages::BadConcValue()},
         [](Loaded &l) { EXPECT_EQ(l.state().GedcomCONC(0), QString()); }},
        {"family ID emptied",
         [](Loaded &l) {
             l.addFamilies(1);
             Loaded::edit(l.organize->familiesPage(), 0, FamilyColumn::ID, "");
         },
         // The default id is mixed case, which ALL CAPS warns about in turn.
         {OrganizeMessages::FamilyNeedsId(), OrganizeMessages::FamilyIdInAllCaps()},
         [](Loaded &l) { EXPECT_FALSE(l.state().FamilyID(0).isEmpty()); }},
        {"family ID in lower case under ALL CAPS",
         [](Loaded &l) {
             // The family is added and applied first, so the warning comes from the typed ID.
             // "har" is accepted in spite of the message.
             l.addFamilies(1);
             Loaded::edit(l.organize->familiesPage(), 0, FamilyColumn::ID, "har");
         },
         {OrganizeMessages::FamilyIdInAllCaps()},
         [](Loaded &l) { EXPECT_EQ(l.state().FamilyID(0), QStringLiteral("har")); }},
        {"Related Through Marriage removed",
         [](Loaded &l) { Loaded::click(l.organize->familiesPage(), l.state().relatedThroughMarriageRow(), QStringLiteral("Remov&e")); },
         {OrganizeMessages::CannotRemoveRelatedThroughMarriage()},
         [](Loaded &l) { EXPECT_EQ(l.state().families().count(), 2); }},
        {"Everyone Else removed",
         [](Loaded &l) { Loaded::click(l.organize->familiesPage(), l.state().everyoneElseRow(), QStringLiteral("Remov&e")); },
         {OrganizeMessages::CannotRemoveEveryoneElse()},
         [](Loaded &l) { EXPECT_EQ(l.state().families().count(), 2); }},
        {"GEDCOM added twice",
         [](Loaded &l) {
             // One of the two files is already loaded. It is named in the message and skipped,
             // while the other is still added, which makes two rows.
             l.dialogs.filesToOpen = {l.gedA, l.gedB};
             l.organize->gedcomsPage()->button(QStringLiteral("&Add..."))->click();
         },
         {OrganizeMessages::FilesAlreadyIncluded({QStringLiteral("family.ged")})},
         [](Loaded &l) { EXPECT_EQ(l.state().gedcoms().count(), 2); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Loaded l;
        c.edit(l);
        QStringList expected;
        for (const QString &message : c.messages)
            expected.append(QStringLiteral("info: ") + message);
        // The record also holds the titles of file dialogs, as in the case that uses Add. Keeping
        // just the "info: " entries leaves the messages, whose number and order must match
        // exactly.
        EXPECT_EQ(l.dialogs.asked.filter(QStringLiteral("info: ")), expected);
        c.after(l);
    }
}

TEST(OrganizeWindowTest, CancelRestoresTheSnapshotButKeepsTheLevel)
{
    Loaded l;
    // A copy taken before the first edit; comparing whole lists after Cancel also catches a change
    // in a page that is not looked at singly below.
    const OrganizeLists before = l.state().lists();
    Loaded::edit(l.organize->gedcomsPage(), 0, GedcomColumn::ID, "Mine");
    Loaded::edit(l.organize->tagsPage(), l.tagRow("BIRT"), TagColumn::Text, "Born");
    l.organize->numberingPage()->lengthBox()->setValue(6);
    l.organize->addDroppedFiles({l.gedB});
    // The edits ask for 3, 2, 2 and 3. The level is the highest of them, not their sum.
    ASSERT_EQ(l.level(), 3);

    l.organize->cancelButton()->click();
    EXPECT_EQ(l.state().lists(), before);
    EXPECT_FALSE(l.organize->applyButton()->isEnabled());
    EXPECT_FALSE(l.organize->cancelButton()->isEnabled());
    EXPECT_TRUE(l.organize->isVisible()) << "Cancel leaves the window open";
    EXPECT_EQ(l.level(), 3) << "a cancelled edit still gets the work it asked for";
    // The grids and controls show the restored state.
    EXPECT_EQ(l.organize->gedcomsPage()->view()->model()->rowCount(), 1);
    EXPECT_EQ(l.cellShown(l.organize->gedcomsPage(), 0, GedcomColumn::ID), before.gedcoms.cell(0, GedcomColumn::ID));
    EXPECT_EQ(l.cellShown(l.organize->tagsPage(), l.tagRow("BIRT"), TagColumn::Text), before.tags.cell(l.tagRow("BIRT"), TagColumn::Text));
    EXPECT_EQ(l.organize->numberingPage()->lengthBox()->value(), before.numbering.familyIdLength);
}

TEST(OrganizeWindowTest, ApplyRunsTheCycleOnceAndOkAppliesOnlyWhatIsPending)
{
    Loaded l;
    Loaded::edit(l.organize->tagsPage(), l.tagRow("BIRT"), TagColumn::Text, "Born");
    // Two edits with different levels, 2 and 1, are pending together; the count of runs below
    // shows that one Apply serves both.
    Loaded::check(l.organize->tagsPage(), l.tagRow("DEAT"), false);
    int runs = l.window.processingRuns();

    l.organize->applyButton()->click();
    EXPECT_EQ(l.window.processingRuns(), runs + 1);
    EXPECT_EQ(l.level(), 0);
    // The driver's texts are the ones the report is written from. They take over the edited text
    // and the unchecked tag when the cycle runs.
    EXPECT_EQ(l.window.driver().texts().GetCustomText(QStringLiteral("BIRT")), QStringLiteral("Born"));
    EXPECT_FALSE(l.window.driver().texts().IsCustomTextPrinted(QStringLiteral("DEAT")));
    EXPECT_FALSE(l.organize->applyButton()->isEnabled());
    EXPECT_TRUE(l.window.action(QStringLiteral("reload"))->isEnabled());
    ASSERT_TRUE(l.state().snapshot().has_value());
    // After an Apply the snapshot equals the current lists, so a later Cancel goes back to this
    // point and not to the state before it.
    EXPECT_EQ(*l.state().snapshot(), l.state().lists());
    EXPECT_TRUE(l.organize->isVisible());

    // Counted anew, so that the OK below is measured against the runs so far.
    runs = l.window.processingRuns();
    l.organize->okButton()->click();
    EXPECT_FALSE(l.organize->isVisible());
    EXPECT_EQ(l.window.processingRuns(), runs) << "OK with nothing to apply only hides";

    l.window.showOrganize();
    l.organize->numberingPage()->formatBox()->setCurrentIndex(0);
    l.organize->okButton()->click();
    EXPECT_FALSE(l.organize->isVisible());
    // The count rises by one against the value taken before the first OK: with a change pending,
    // OK applies it and then hides the window.
    EXPECT_EQ(l.window.processingRuns(), runs + 1);
    EXPECT_FALSE(l.state().applyEnabled());

    // Unchecking "Everyone Else" here shows in the main window's toggle once applied.
    Loaded::check(l.organize->familiesPage(), l.state().everyoneElseRow(), false);
    l.organize->apply();
    EXPECT_FALSE(l.window.action(QStringLiteral("everyoneElse"))->isChecked());
}

// A Report page text needs only a refresh: the sections are written anew with the new text.
TEST(OrganizeWindowTest, AChangedReportTextShowsInTheReportAfterApply)
{
    Loaded l;
    // The report's contents list the section for everyone not in a family section by its title.
    const QString key = l.state().FamilyIndiID(l.state().everyoneElseRow()) == EveryoneKey() ? QStringLiteral("~TEVERY")
                                                                                                : QStringLiteral("~TELSE");
    // The old title must be in the report first. This shows that the contents are on view, so the
    // failure to find the new title before Apply means something.
    ASSERT_TRUE(l.reportShows(l.window.driver().texts().GetCustomText(key)));
    Loaded::edit(l.organize->reportPage(), l.reportRow(key), CustomTextColumn::DisplayAs, "All The Rest");
    // Level 1 is the lowest one that still has work to do; it is enough to bring the new text into
    // the report.
    EXPECT_EQ(l.level(), 1);
    EXPECT_FALSE(l.reportShows(QStringLiteral("All The Rest"))) << "nothing shows before Apply";
    l.organize->applyButton()->click();
    EXPECT_TRUE(l.reportShows(QStringLiteral("All The Rest")));
}

TEST(OrganizeWindowTest, AChangedTagTextShowsInThePersonEntryAfterApply)
{
    Loaded l;
    // Shows the person's section afresh before each search. Its name is "I" followed by the
    // person's key, here GEDCOM 1 and the id @I1@. Calling it between the edit and Apply proves
    // that even a freshly shown section keeps the old text.
    const auto entryShows = [&l](const QString &text) {
        l.window.reportView()->ShowSection(QStringLiteral("I1@I1@"));
        return l.reportShows(text);
    };
    const QString birth = l.window.driver().texts().GetCustomText(QStringLiteral("BIRT"));
    ASSERT_TRUE(entryShows(birth)) << l.window.reportView()->document()->toPlainText().toStdString();
    Loaded::edit(l.organize->tagsPage(), l.tagRow("BIRT"), TagColumn::Text, "Came into the world");
    EXPECT_FALSE(entryShows(QStringLiteral("Came into the world")));
    l.organize->applyButton()->click();
    EXPECT_TRUE(entryShows(QStringLiteral("Came into the world")))
        << l.window.reportView()->document()->toPlainText().toStdString();
}

TEST(OrganizeWindowTest, TheCaptionFollowsTheOrganizeFile)
{
    Loaded l;
    EXPECT_EQ(l.organize->windowTitle(), QStringLiteral("Organize"));
    // The scripted save dialog returns this name, so the click below saves without a real dialog.
    l.dialogs.fileToSave = l.scratch.path() + QStringLiteral("/mine.tlv");
    l.organize->findChild<QPushButton *>(QString(), Qt::FindChildrenRecursively);
    for (QPushButton *button : l.organize->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("&Save..."))
            button->click();
    }
    EXPECT_TRUE(l.dialogs.asked.contains(QStringLiteral("dialog: Save As")));
    // The Organize window takes its caption from the organize file, and loses it again when a new
    // report drops that file.
    EXPECT_EQ(l.organize->windowTitle(), QStringLiteral("mine.tlv - Organize"));
    l.window.newReport();
    EXPECT_EQ(l.organize->windowTitle(), QStringLiteral("Organize"));
    // Without a GEDCOM there are no people to choose from, so families cannot be added.
    EXPECT_FALSE(l.organize->familiesPage()->button(QStringLiteral("&Add..."))->isEnabled());
}

TEST(OrganizeWindowTest, TheListsAnswerTheKeyboard)
{
    Loaded l;
    l.organize->showPage(OrganizeWindow::TagsPageIndex);
    GridView *tags = l.organize->tagsPage()->view();
    const int birt = l.tagRow(QStringLiteral("BIRT"));
    // Keys go to the focused row, so a failure here would make the rest of the test act on another
    // tag.
    ASSERT_TRUE(tags->focusRow(birt));

    // Space toggles the check box of the focused row.
    QTest::keyClick(tags, Qt::Key_Space);
    EXPECT_FALSE(l.state().tags()[birt].checked);
    // Unchecking a tag asks for level 1; the text edit further down raises it to 2.
    EXPECT_EQ(l.level(), 1);

    // F2 edits the text; Enter takes it and goes on to the same column of the next row.
    QTest::keyClick(tags, Qt::Key_F2);
    ASSERT_TRUE(tags->isEditing());
    // The main window's Cut and Copy serve the open editor.
    EXPECT_TRUE(l.window.action(QStringLiteral("cut"))->isEnabled());
    EXPECT_TRUE(l.window.action(QStringLiteral("copy"))->isEnabled());
    // The editor has to be fetched again after each move, because every cell gets an editor of its
    // own and a closed one lives on until it is deleted later.
    auto *editor = editorOf(tags);
    ASSERT_NE(editor, nullptr);
    // Selecting all first makes the typed text replace the old one instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Born on"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(l.state().tags().cell(birt, TagColumn::Text), QStringLiteral("Born on"));
    EXPECT_EQ(l.level(), 2);
    // Return has stored the text and opened the next row's editor, so editing goes on although the
    // row has changed.
    EXPECT_TRUE(tags->isEditing());
    EXPECT_NE(tags->focusedRow(), birt);
    // Up comes back; F2 ends the edit.
    editor = editorOf(tags);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Up);
    // Up from the row below leads back to the first one, again with an open editor, which F2 then
    // closes.
    EXPECT_EQ(tags->focusedRow(), birt);
    editor = editorOf(tags);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_F2);
    EXPECT_FALSE(tags->isEditing());
    // With no editor open, Cut is off while the Organize window is the active one and on
    // otherwise. Which window is active depends on the platform the test runs on, so the
    // expectation is worked out instead of fixed.
    EXPECT_EQ(l.window.action(QStringLiteral("cut"))->isEnabled(), !l.organize->isActiveWindow());
    // Ctrl+End ends an edit and goes to the last row.
    QTest::keyClick(tags, Qt::Key_F2);
    editor = editorOf(tags);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    EXPECT_FALSE(tags->isEditing());
    // The last row of the view, which can be fewer rows than the state has, as tags may be hidden.
    EXPECT_EQ(tags->currentIndex().row(), tags->model()->rowCount() - 1);
    ASSERT_TRUE(tags->focusRow(birt));

    // The Use Default field shows the default text of the focused, changed row.
    EXPECT_TRUE(l.organize->tagsPage()->defaultTextField()->isEnabled());
    // The row still carries the text "Born on", which differs from its default, so the field is
    // enabled and shows what Use Default would bring back.
    EXPECT_EQ(l.organize->tagsPage()->defaultTextField()->text(), l.state().TagDefaultText(birt));

    // On the GEDCOMs page a corrected ID warns once the editor has closed.
    l.organize->showPage(OrganizeWindow::GedcomsPageIndex);
    GridView *gedcoms = l.organize->gedcomsPage()->view();
    ASSERT_TRUE(gedcoms->focusRow(0));
    QTest::keyClick(gedcoms, Qt::Key_F2);
    editor = editorOf(gedcoms);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("a b"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(l.state().GedcomID(0), QStringLiteral("a_b"));
    // The whole record is compared, so the warning must have come exactly once and nothing else in
    // this test may have asked anything.
    EXPECT_EQ(l.dialogs.asked, QStringList{QStringLiteral("info: ") + OrganizeMessages::NoSpacesInIds()});
    // With one row, the next edit is of the same row.
    EXPECT_TRUE(gedcoms->isEditing());
    // There is no next row to go to, so Return wraps round to the same one and opens it again;
    // Escape is needed to leave.
    EXPECT_EQ(gedcoms->focusedRow(), 0);
    editor = editorOf(gedcoms);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(gedcoms->isEditing());
}

QFont fontOf(ListPage *page, int row, int column)
{
    // Asks the model for the font it gives the cell. Where it gives none, the result is a default
    // font, neither bold nor struck out.
    return page->view()->viewIndex(row, column).data(Qt::FontRole).value<QFont>();
}

// Bold marks what the user chose, struck-through rows are left out of the report.
TEST(OrganizeWindowTest, TheGridsDrawWhatTheStateSays)
{
    Loaded l;
    l.addFamilies(1);
    gui::FamiliesPage *families = l.organize->familiesPage();
    // The plain look is checked before any change, so that the bold and struck-out fonts below can
    // be put down to the edits.
    EXPECT_FALSE(fontOf(families, 0, FamilyColumn::FamilyOf).strikeOut());
    EXPECT_FALSE(fontOf(l.organize->gedcomsPage(), 0, GedcomColumn::ID).bold());

    Loaded::edit(l.organize->gedcomsPage(), 0, GedcomColumn::ID, "Mine");
    EXPECT_TRUE(fontOf(l.organize->gedcomsPage(), 0, GedcomColumn::ID).bold());
    // The Families page shows the GEDCOM's new ID straight away, without an Apply: both grids read
    // the same state.
    EXPECT_EQ(l.cellShown(families, 0, FamilyColumn::Gedcom), QStringLiteral("Mine"));

    Loaded::edit(families, 0, FamilyColumn::ID, "HARL");
    EXPECT_TRUE(fontOf(families, 0, FamilyColumn::ID).bold());

    // An unchecked GEDCOM strikes out, and so un-numbers, the families of its people.
    Loaded::check(l.organize->gedcomsPage(), 0, false);
    EXPECT_TRUE(fontOf(families, 0, FamilyColumn::FamilyOf).strikeOut());
    // A struck-out family keeps its row but has an empty number.
    EXPECT_EQ(l.cellShown(families, 0, FamilyColumn::Num), QString());
    EXPECT_TRUE(fontOf(families, l.state().relatedThroughMarriageRow(), FamilyColumn::FamilyOf).strikeOut());
    // With no family left in the report, the last row is titled with the text for everyone instead
    // of the one for everyone else.
    EXPECT_EQ(l.cellShown(families, l.state().everyoneElseRow(), FamilyColumn::FamilyOf),
              l.window.driver().texts().GetCustomText(QStringLiteral("~TEVERY")));

    // The same rule on the two text pages: a text that differs from its default is drawn bold.
    const int birt = l.tagRow("BIRT");
    Loaded::edit(l.organize->tagsPage(), birt, TagColumn::Text, "Born");
    EXPECT_TRUE(fontOf(l.organize->tagsPage(), birt, TagColumn::Text).bold());
    Loaded::edit(l.organize->reportPage(), l.reportRow("~TELSE"), CustomTextColumn::DisplayAs, "Others");
    EXPECT_TRUE(fontOf(l.organize->reportPage(), l.reportRow("~TELSE"), CustomTextColumn::DisplayAs).bold());
    l.organize->showPage(OrganizeWindow::FamiliesPageIndex);
    saveScreenshot(*l.organize, QStringLiteral("organize-families-struck"));
}

// A row dragged onto another takes its place; the fixed Families rows take no drop.
// A row dragged onto another takes its place; the fixed Families rows take no drop.
TEST(OrganizeWindowTest, DroppedRowsMoveAndDoubleClicksShowTheirSection)
{
    Loaded l;
    l.addFamilies(2);
    GridView *families = l.organize->familiesPage()->view();
    const QString first = l.state().FamilyIndiID(0);
    // The signal is emitted directly in place of a real drag: row 0 is dropped on row 1. The
    // family that was first is then second, and the focus has followed it.
    Q_EMIT families->rowDropped(0, 1);
    EXPECT_EQ(l.state().FamilyIndiID(1), first);
    EXPECT_EQ(families->focusedRow(), 1);
    EXPECT_EQ(l.level(), 3);
    // A drop on a fixed row must change nothing: the row for everyone else still carries its own
    // key.
    Q_EMIT families->rowDropped(0, l.state().everyoneElseRow());
    EXPECT_EQ(l.state().FamilyIndiID(l.state().everyoneElseRow()), EveryoneElseKey());

    // A double click on a family shows its heading section, or else the person's entry.
    l.organize->apply();
    const QString key = l.state().FamilyIndiID(0);
    // Whether a family has a heading section depends on the report, so the test looks it up and
    // expects "T" or "I" in front of the key accordingly.
    const bool heading = l.window.report().sections().contains(QStringLiteral("T") + key);
    Q_EMIT families->rowDoubleClicked(0);
    EXPECT_EQ(l.window.reportView()->currentSection(), (heading ? QStringLiteral("T") : QStringLiteral("I")) + key);
    // On a GEDCOM, its header section.
    Q_EMIT l.organize->gedcomsPage()->view()->rowDoubleClicked(0);
    // The header section is named by the GEDCOM's number, which is 1 for the row clicked.
    EXPECT_EQ(l.window.reportView()->currentSection(), QStringLiteral("HEAD!1"));

    l.organize->addDroppedFiles({l.gedB});
    GridView *gedcoms = l.organize->gedcomsPage()->view();
    // The second file is dropped on the first row and takes its place, which moves family.ged
    // down.
    Q_EMIT gedcoms->rowDropped(1, 0);
    EXPECT_EQ(l.state().GedcomFile(0), QStringLiteral("second.ged"));
    // Numbers follow the new order at once, without an Apply: the file now in the second row shows
    // 2.
    EXPECT_EQ(l.cellShown(l.organize->gedcomsPage(), 1, GedcomColumn::Num), QStringLiteral("2"));
}

TEST(OrganizeWindowTest, ShowUsedAndUnusedDecideWhichTagsShow)
{
    Loaded l;
    gui::TextsPage *page = l.organize->tagsPage();
    // The view keeps this model while the boxes are clicked, so the pointer can be used for all
    // three counts.
    QAbstractItemModel *shown = page->view()->model();
    const int used = shown->rowCount();
    EXPECT_GT(used, 0);
    // The page opens with the used tags alone, which must be some of the list but not all of it.
    EXPECT_LT(used, l.state().tags().count());
    page->showUnusedBox()->click();
    EXPECT_EQ(shown->rowCount(), l.state().tags().count());
    page->showUsedBox()->click();
    // With the used tags switched off and the unused ones left on, the count is the whole list
    // less the used tags.
    EXPECT_EQ(shown->rowCount(), l.state().tags().count() - used);
    // The two boxes decide what the grid lists and nothing in the report, so no work is asked for.
    EXPECT_EQ(l.level(), 0);
    EXPECT_FALSE(l.state().applyEnabled());
}

TEST(OrganizeWindowTest, ComesBackInThePlaceAndOnThePageOfTheLastRun)
{
    const QRect desktop = QApplication::primaryScreen()->availableGeometry();
    // Set off from the corner of the desktop, so a window that came back at a default place would
    // not pass by chance.
    const QRect placed(desktop.left() + 30, desktop.top() + 40, 700, 480);
    {
        Loaded loaded;
        loaded.organize->setGeometry(placed);
        loaded.organize->pages()->setCurrentIndex(OrganizeWindow::TagsPageIndex);
        loaded.organize->close(); // only hides it
        ASSERT_TRUE(loaded.organize->isHidden());
        const std::shared_ptr<QSettings> settings = gui::UserSettings::open();
        settings->sync();
        // Hiding alone is enough to save the placement: 3 is the position of the Tags tab, and 0
        // stands for a window that is neither maximized nor minimized.
        EXPECT_EQ(settings->value(QStringLiteral("Software/Telvor/OrganizePages/ActivePage")).toInt(), 3);
        EXPECT_EQ(settings->value(QStringLiteral("Software/Telvor/OrganizePages/WindowState")).toInt(), 0);
        EXPECT_EQ(settings->value(QStringLiteral("Software/Telvor/OrganizePages/NormWidth")).toInt(), 700);
        // Maximized at exit: the state and page are kept, the normal place stays the one saved before.
        loaded.organize->pages()->setCurrentIndex(OrganizeWindow::ReportPageIndex);
        loaded.organize->showMaximized();
        // Closing the main window saves the Organize placement too, even though that window is
        // still open and maximized.
        ASSERT_TRUE(loaded.window.close());
    }
    ScriptedDialogs dialogs;
    // Built directly and not through Loaded, which would empty the settings this part has to read.
    MainWindow next(&dialogs);
    OrganizeWindow *organize = next.organizeWindow();
    EXPECT_TRUE(organize->isHidden()) << "restored, not shown";
    EXPECT_EQ(organize->currentPage(), OrganizeWindow::ReportPageIndex);
    EXPECT_TRUE(organize->windowState() & Qt::WindowMaximized);
    organize->showNormal();
    // Going back from maximized must give the rectangle stored at the earlier close; had the
    // maximized size been saved over it, this would be the whole desktop.
    EXPECT_EQ(organize->geometry(), placed);
    organize->hide();

    // A page number from elsewhere that names no page leaves the first page showing.
    gui::UserSettings settings;
    // The five pages are numbered 0 to 4, so 9 names none of them.
    settings.saveOrganizePlacement(std::nullopt, 0, 9);
    MainWindow third(&dialogs);
    EXPECT_EQ(third.organizeWindow()->currentPage(), OrganizeWindow::GedcomsPageIndex);
}

// A button of a page by its caption.
QPushButton *buttonOf(QWidget *page, const QString &caption)
{
    // Compares the full caption, ampersand included, and returns null when no button carries it.
    // The caller checks this once before clicking the first button.
    for (QPushButton *button : page->findChildren<QPushButton *>()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

TEST(OrganizeWindowTest, NumberingSettingsGoIntoFilesAndComeBackFromThem)
{
    Loaded l;
    gui::NumberingPage *page = l.organize->numberingPage();
    page->lengthBox()->setValue(6);
    // The button ids of the group are the values of the enum, so a case is picked by its name and
    // not by its position on the page.
    page->idCaseGroup()->button(int(NumberingSettings::IdCase::AllCaps))->click();
    l.organize->apply();
    // A copy, kept to compare with what is loaded back from the file at the end.
    const NumberingSettings saved = l.state().numbering();

    // One file new and named without its extension, one holding other settings that it keeps.
    const QString existing = l.scratch.path() + QStringLiteral("/kept.tlv");
    {
        TElIniFile store;
        store.setTextFile(existing);
        store.WriteString(QStringLiteral("Tag"), QStringLiteral("Name1"), QStringLiteral("BIRT"));
        // The length 9 differs from the 6 being saved, so the check below shows that the old value
        // was replaced, while the Tag entry must survive.
        store.WriteInteger(QStringLiteral("Numbering"), QStringLiteral("FamilyIDLength"), 9);
        ASSERT_TRUE(store.save().ok());
    }
    // The dialog for several target files returns this list too. The first name lacks an
    // extension, and the file is expected as fresh.tlv.
    l.dialogs.filesToOpen = {l.scratch.path() + QStringLiteral("/fresh"), existing};
    l.dialogs.asked.clear();
    ASSERT_NE(buttonOf(page, QStringLiteral("Save in&to...")), nullptr);
    buttonOf(page, QStringLiteral("Save in&to..."))->click();
    EXPECT_EQ(l.dialogs.asked, QStringList({QStringLiteral("dialog: Save Numbering Into"),
                                            QStringLiteral("info: Numbering saved into 2 files")}));
    EXPECT_EQ(l.level(), 0) << "saving changes nothing here";
    // Each file is read back through a new store, so the values come from the disk and not from
    // memory.
    for (const QString &file : {l.scratch.path() + QStringLiteral("/fresh.tlv"), existing}) {
        TElIniFile store;
        store.setTextFile(file);
        ASSERT_TRUE(store.load().ok()) << file.toStdString();
        EXPECT_EQ(store.ReadInteger(QStringLiteral("Numbering"), QStringLiteral("FamilyIDLength"), 0), 6);
    }
    {
        TElIniFile store;
        store.setTextFile(existing);
        ASSERT_TRUE(store.load().ok());
        EXPECT_EQ(store.ReadString(QStringLiteral("Tag"), QStringLiteral("Name1"), QString()), QStringLiteral("BIRT"));
    }

    // Both settings are moved away from the saved ones and applied. Otherwise loading would find
    // nothing to change, and the level would not start from 0.
    page->lengthBox()->setValue(3);
    page->idCaseGroup()->button(int(NumberingSettings::IdCase::MixedCase))->click();
    l.organize->apply();
    l.dialogs.filesToOpen = {existing};
    l.dialogs.asked.clear();
    buttonOf(page, QStringLiteral("&Load from..."))->click();
    EXPECT_EQ(l.dialogs.asked, QStringList({QStringLiteral("dialog: Load Numbering"), QStringLiteral("info: Numbering loaded")}));
    EXPECT_EQ(l.state().numbering(), saved);
    EXPECT_EQ(page->lengthBox()->value(), 6);
    // The preview has to follow the loaded settings just as the controls do.
    EXPECT_EQ(page->previewField()->text(), l.state().NumberingPreview());
    // Loading counts as an edit: it asks for the same level 2 as changing a numbering control by
    // hand and waits for Apply.
    EXPECT_EQ(l.level(), 2);
    EXPECT_TRUE(l.organize->applyButton()->isEnabled());

    // A file that is no organize file is refused and changes nothing.
    l.organize->apply();
    // The length is given because the content has zero bytes in it; without it, the array would
    // end at the first one.
    l.dialogs.filesToOpen = {l.scratch.write(QStringLiteral("picture.tlv"), QByteArray("\x89PNG\0\0\x01\x02", 8))};
    l.dialogs.asked.clear();
    buttonOf(page, QStringLiteral("&Load from..."))->click();
    // The dialog's title and one message: the refusal is reported, and it is not the text of a
    // successful load.
    ASSERT_EQ(l.dialogs.asked.size(), 2);
    EXPECT_FALSE(l.dialogs.asked.contains(QStringLiteral("info: Numbering loaded")));
    EXPECT_EQ(l.level(), 0);
    EXPECT_FALSE(l.organize->applyButton()->isEnabled());
}

} // namespace
} // namespace telvor::test
