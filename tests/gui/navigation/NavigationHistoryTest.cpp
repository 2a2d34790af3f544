/*
 * Tests the Back and Forward lists as plain data first and then through a report view with real
 * clicks and actions. A recorded jump goes on the back list, going back or forward moves entries
 * across to the other list, and the visible and default functions choose what menus and buttons
 * offer. Index 0 is the newest entry of the back list and the nearest one of the forward list.
 * Other tests cover captions, the round trip through a saved file and the separate list of
 * instantly organized people.
 */
#include "ViewInWindow.h"
#include "TestSupport.h"
#include "QStringPrinter.h"
#include "navigation/NavigationCommands.h"
#include "navigation/NavigationHistory.h"
#include "organize/OrganizeState.h"
#include "organize/SettingsStore.h"
#include "report/ReportTextEdit.h"
#include "report/ReportView.h"
#include "texts/CustomTextTable.h"
#include "texts/PendingLevel.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace telvor::test {
namespace {

using gui::HistoryEntry;
using gui::NavigationHistory;

QString named(const QString &id) { return QStringLiteral("Section ") + id; }

// Disabled entries get "(off)" after their id, so one comparison checks the order and the
// availability together.
QStringList ids(const QList<HistoryEntry> &entries)
{
    QStringList out;
    for (const HistoryEntry &entry : entries)
        out << entry.id + (entry.enabled ? QString() : QStringLiteral("(off)"));
    return out;
}

TEST(NavigationHistoryTest, JumpsBackAndForwardMoveEntriesBetweenTheLists)
{
    NavigationHistory history;
    // The list is still empty, so both ends of this jump are added: H, and then S1 in front of it.
    history.recordJump(QStringLiteral("H"), QStringLiteral("S1"), named);
    history.recordJump(QStringLiteral("S1"), QStringLiteral("S2"), named);
    // The target of the last jump is newest: only the new target is added.
    EXPECT_EQ(ids(history.back()), stringList({"S2", "S1", "H"}));
    // The newest entry is S2, not S5 where this jump starts, so S5 is added before the target S6.
    history.recordJump(QStringLiteral("S5"), QStringLiteral("S6"), named);
    EXPECT_EQ(ids(history.back()), stringList({"S6", "S5", "S2", "S1", "H"})) << "scrolled away: where it was is added";
    // The "&X " in front holds the place of the accelerator, which AcceleratedCaption fills in
    // once the position in the menu is known.
    EXPECT_EQ(history.back()[0].caption, QStringLiteral("&X Section S6"));

    // The newest entry is hidden while its section is shown, so Back goes to the one before.
    EXPECT_EQ(history.visibleBack(QStringLiteral("S6")), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(history.visibleBack(QStringLiteral("S7")), (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(history.defaultBack(QStringLiteral("S6")), 1);

    // Back three entries from the drop-down: the entries passed over go forward, nearest first.
    EXPECT_EQ(history.goBack(3), QStringLiteral("S1"));
    EXPECT_EQ(ids(history.back()), stringList({"S1", "H"}));
    EXPECT_EQ(ids(history.forward()), stringList({"S2", "S5", "S6"}));
    EXPECT_EQ(history.defaultBack(QStringLiteral("S1")), 1);

    // Index 1 of S2, S5, S6 is S5. S2 is passed over and goes to the back list first, then S5 goes
    // in front of it; S6 stays forward.
    EXPECT_EQ(history.goForward(1), QStringLiteral("S5"));
    EXPECT_EQ(ids(history.back()), stringList({"S5", "S2", "S1", "H"}));
    EXPECT_EQ(ids(history.forward()), stringList({"S6"}));

    // A new link after going back empties the forward list.
    history.goBack(2);
    history.recordJump(QStringLiteral("S1"), QStringLiteral("S9"), named);
    EXPECT_TRUE(history.forward().isEmpty());
    EXPECT_FALSE(history.canGoForward());
    EXPECT_EQ(ids(history.back()), stringList({"S9", "S1", "H"}));
}

TEST(NavigationHistoryTest, TheBackListKeepsTheNewest250)
{
    NavigationHistory history;
    // Each jump starts where the last one ended and so adds one entry: S0 to S300 make 301, and
    // the newest 250 are S300 down to S51.
    for (int i = 0; i < 300; ++i)
        history.recordJump(QStringLiteral("S") + QString::number(i), QStringLiteral("S") + QString::number(i + 1), named);
    ASSERT_EQ(history.back().size(), NavigationHistory::BackLimit);
    EXPECT_EQ(history.back().front().id, QStringLiteral("S300"));
    EXPECT_EQ(history.back().back().id, QStringLiteral("S51"));
    // The drop-down shows at most fifteen, with accelerators 1 … 9, A … F.
    EXPECT_EQ(history.visibleBack(QStringLiteral("S300")).size(), NavigationHistory::ShownEntries);
    EXPECT_EQ(gui::AcceleratedCaption(history.back()[1].caption, 0), QStringLiteral("&1 Section S299"));
    EXPECT_EQ(gui::AcceleratedCaption(history.back()[15].caption, 14), QStringLiteral("&F Section S285"));
    // Going forward again never grows the list past its limit.
    history.goBack(10);
    history.goForward(9);
    EXPECT_EQ(history.back().size(), NavigationHistory::BackLimit);
}

TEST(NavigationHistoryTest, EntriesOfVanishedSectionsAreDisabledAndSkippedByBack)
{
    NavigationHistory history;
    history.recordJump(QStringLiteral("H"), QStringLiteral("I1@X@"), named);
    history.recordJump(QStringLiteral("I1@X@"), QStringLiteral("S2"), named);
    // The function tells whether a section still exists. The entry keeps its place in the list and
    // is only switched off, so Back skips index 0, which is on screen, and index 1, which is off,
    // and takes 2.
    history.updateAvailability([](const QString &id) { return id != u"I1@X@"; });
    EXPECT_EQ(ids(history.back()), stringList({"S2", "I1@X@(off)", "H"}));
    EXPECT_EQ(history.defaultBack(QStringLiteral("S2")), 2);
}

TEST(NavigationHistoryTest, CaptionsAreShortenedInTheMiddleKeepingTheLastPathPart)
{
    // The path has 3 + 120 + 11 = 134 characters. One hundred of them stay and three dots are
    // added, with the cut placed so that the file name survives whole.
    const QString folder = QStringLiteral("C:\\") + QString(120, u'd') + QStringLiteral("\\family.ged");
    const QString caption = gui::HistoryCaption(folder);
    EXPECT_EQ(caption.size(), 3 + 100);
    EXPECT_TRUE(caption.endsWith(QStringLiteral("...\\family.ged"))) << caption.toStdString();
    // There is no backslash in these 151 characters, so the cut falls inside the run of letters
    // and both ends remain.
    const QString plain = gui::HistoryCaption(QString(150, u'a') + QChar(0xFF));
    EXPECT_EQ(plain.size(), 103);
    EXPECT_TRUE(plain.contains(QStringLiteral("a...a")));
    EXPECT_TRUE(plain.endsWith(u' ')) << "U+00FF shows as a blank";
}

TEST(NavigationHistoryTest, HistoriesTravelThroughTheOrganizeFileSections)
{
    NavigationHistory history;
    history.recordJump(QStringLiteral("H"), QStringLiteral("S1"), named);
    history.recordJump(QStringLiteral("S1"), QStringLiteral("S2"), named);
    // Leaves S1 and H behind and S2 ahead, so neither list is empty when it is saved.
    history.goBack(1);
    CustomTextTable table;
    table.rebuild();
    PendingLevel pending;
    OrganizeState state(table, pending);
    state.setBackForwardHistory(gui::SavedEntries(history.back()), gui::SavedEntries(history.forward()));
    ScratchDir scratch;
    TElIniFile store;
    store.setTextFile(scratch.path() + QStringLiteral("/saved.tlv"));
    // The same function works in both directions: "Set" writes the state into the store, and
    // "Load" below reads it back into another state.
    state.LoadSetOrganizeInfo(store, QStringLiteral("Set"), QStringLiteral("BackForward"));
    ASSERT_TRUE(store.save().ok());

    OrganizeState loaded(table, pending);
    // A second store reads the file from disk, so the comparison covers what was really written
    // and not what the first store holds in memory.
    TElIniFile reread;
    reread.setTextFile(scratch.path() + QStringLiteral("/saved.tlv"));
    ASSERT_TRUE(reread.load().ok());
    loaded.LoadSetOrganizeInfo(reread, QStringLiteral("Load"), QString());
    NavigationHistory restored;
    restored.restore(gui::RestoredEntries(loaded.backHistory()), gui::RestoredEntries(loaded.forwardHistory()));
    EXPECT_EQ(restored.back(), history.back());
    EXPECT_EQ(restored.forward(), history.forward());
}

TEST(InstantOrganizeHistoryTest, OneEntryPerIdNewestFirstAtMostTen)
{
    gui::InstantOrganizeHistory history;
    for (int i = 0; i < 12; ++i)
        history.putFirst(QStringLiteral("P") + QString::number(i), QStringLiteral("I1@P") + QString::number(i) + u'@');
    // The id differs from that of P5 only in letter case, so it counts as the same person. The new
    // caption goes to the front and P11 follows.
    history.putFirst(QStringLiteral("again"), QStringLiteral("i1@p5@"));
    ASSERT_EQ(history.entries().size(), 10);
    EXPECT_EQ(history.entries()[0].caption, QStringLiteral("again"));
    EXPECT_EQ(history.entries()[1].id, QStringLiteral("I1@P11@"));
    // The first function gives the caption for an id, the second its availability. An entry whose
    // caption becomes "? and ?" is removed, here P7, while the unavailable P8 stays and is
    // disabled.
    history.refresh([](const QString &id) { return id.contains(u'7') ? QStringLiteral("? and ?") : id; },
                    [](const QString &id) { return !id.contains(u'8'); });
    EXPECT_EQ(history.entries().size(), 9) << "unknown people go";
    for (const HistoryEntry &entry : history.entries())
        EXPECT_EQ(entry.enabled, !entry.id.contains(u'8')) << entry.id.toStdString();
}

// The commands over a report view: links, Back and Forward buttons, their drop-downs, Top and Bottom.
class NavigationCommandsTest : public ViewInWindow {
protected:
    void SetUp() override
    {
        showView(report);
        commands = new gui::NavigationCommands(*view, &owner);
        // Set before the first link is clicked, so that the captions of recorded jumps come from
        // named.
        commands->setCaptionFunction(named);
        view->ShowSection(QStringLiteral("S5"));
    }

    // Clicks inside the first occurrence of the text, two characters after its start, to avoid the
    // edge of the link. The text must be loaded and visible, because cursorRect gives viewport
    // coordinates and the click goes to the viewport.
    void clickLink(const QString &text)
    {
        gui::ReportTextEdit *edit = view->textEdit();
        const QTextCursor found = view->document()->find(text);
        QTextCursor middle(view->document());
        middle.setPosition(found.selectionStart() + 2);
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, edit->cursorRect(middle).center());
    }

    // The menus are filled when they are about to show. Sending the signal by hand fills one
    // without opening it, which would need a user to close it again.
    QStringList menuTexts(QMenu *menu)
    {
        Q_EMIT menu->aboutToShow();
        QStringList out;
        for (QAction *item : menu->actions())
            out << item->text();
        return out;
    }

    NumberedReport report{output, 20};
    gui::NavigationCommands *commands = nullptr;
};

TEST_F(NavigationCommandsTest, LinksBackAndForwardShowTheirSections)
{
    EXPECT_FALSE(commands->backAction()->isEnabled());
    clickLink(QStringLiteral("to S6"));
    clickLink(QStringLiteral("to S7"));
    EXPECT_EQ(view->currentSection(), QStringLiteral("S7"));
    commands->updateStates();
    EXPECT_TRUE(commands->backAction()->isEnabled());
    EXPECT_FALSE(commands->forwardAction()->isEnabled());
    // The back list is S7, S6, S5. S7 is on screen and left out, so numbering starts with S6.
    EXPECT_EQ(menuTexts(commands->backMenu()), stringList({"&1 Section S6", "&2 Section S5"}));

    commands->backAction()->trigger();
    EXPECT_EQ(view->currentSection(), QStringLiteral("S6"));
    EXPECT_TRUE(commands->forwardAction()->isEnabled());
    EXPECT_EQ(menuTexts(commands->forwardMenu()), stringList({"&1 Section S7"}));
    // From the drop-down: the oldest entry.
    commands->backMenu()->actions().at(0)->trigger();
    EXPECT_EQ(view->currentSection(), QStringLiteral("S5"));
    EXPECT_FALSE(commands->backAction()->isEnabled()) << "only the current entry remains";
    // Fills the menu again after the step back: S6 is now nearest and S7 second, which makes S7
    // the action at index 1.
    commands->forwardMenu()->aboutToShow();
    commands->forwardMenu()->actions().at(1)->trigger();
    EXPECT_EQ(view->currentSection(), QStringLiteral("S7"));
    EXPECT_FALSE(commands->forwardAction()->isEnabled());

    commands->bottomAction()->trigger();
    EXPECT_EQ(view->currentSection(), QStringLiteral("B"));
    commands->topAction()->trigger();
    EXPECT_EQ(view->currentSection(), QStringLiteral("H"));
    saveScreenshot(owner, QStringLiteral("navigation-top"));
}

} // namespace
} // namespace telvor::test
