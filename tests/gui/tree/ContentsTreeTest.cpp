/*
 * Checks the contents tree against a small family report. SetUp builds the report, its loops and
 * its outline, then gives the tree the outline and two callbacks that read the text table. The
 * tests change that table and read the model again, which shows that labels and counts are fetched
 * on demand. The last test follows the selection between the tree and the report's position.
 */
#include "../../core/report/SectionFixture.h"

#include "../GuiTestSupport.h"
#include "TestSupport.h"
#include "report/AncestralLoops.h"
#include "report/ReportOutline.h"
#include "report/SectionLabels.h"
#include "tree/ContentsTreeView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFocusEvent>

namespace telvor::test {
namespace {

using gui::ContentsTreeModel;

// Hal and Wyn with their son Cy, who married Di and has a daughter Eve and a son Ed, who has a son Al.
class ContentsTreeTest : public SectionFixture {
protected:
    void SetUp() override
    {
        Indi *h = person("H", "Hal /Smith/"), *w = person("W", "Wyn /Jones/"), *c = person("C", "Cy /Smith/");
        Indi *d = person("D", "Di /Brown/"), *e = person("E", "Eve /Smith/"), *ed = person("X", "Ed /Smith/");
        Indi *al = person("A", "Al /Smith/");
        couple("F1", h, w, {c});
        couple("F2", c, d, {e, ed});
        couple("F3", ed, nullptr, {al});
        // The order matters: the loops are searched in the model that build makes, and the outline
        // takes both the model and the loops.
        build({row("1@H@", 1, "SMI")});
        loops.FindAncestralLoops(model());
        BuildReportOutline(outline, model(), table, loops, {true, {}});
        tree.contents().setOutline(&outline, [this](const QString &id) {
            // Made anew for each call, so a label reflects the text table as it is at that moment.
            return SectionLabels(model(), table, outline).SectionLabel(id);
        });
        tree.contents().setShowCounts([this] { return table.IsCustomTextPrinted(QStringLiteral("~XTVCOU")); });
    }

    // The tree as indented labels, every node expanded.
    QStringList shown(const QModelIndex &parent = {}, int depth = 0) const
    {
        // Walks depth first, a parent before its children, with two spaces a level: a line with
        // four spaces is two levels below the top.
        QStringList out;
        const ContentsTreeModel &model = const_cast<gui::ContentsTreeView &>(tree).contents();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            out << QString(depth * 2, u' ') + model.data(index).toString();
            out += shown(index, depth + 1);
        }
        return out;
    }

    // The tree keeps using the outline by its address, and its callbacks read the outline too.
    // Members are destroyed in reverse order, so the tree must stay declared after it.
    AncestralLoops loops;
    ReportOutline outline;
    gui::ContentsTreeView tree;
};

TEST_F(ContentsTreeTest, NestsDescendantsUnderTheirParentsAndJoinsSpouseLines)
{
    // In this mode a breach of the model rules is logged as a warning and does not fail the test.
    QAbstractItemModelTester tester(&tree.contents(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // Writes the same text back, so that only the printed flag changes; the count callback reads
    // that flag.
    table.SetCustomText(QStringLiteral("~XTVCOU"), table.GetCustomText(QStringLiteral("~XTVCOU")), false);
    const QStringList withoutCounts = shown();
    // The list compares whole lines, so the indentation is checked along with the label.
    EXPECT_TRUE(withoutCounts.contains(QStringLiteral("    1. Cy Smith and Di Brown"))) << withoutCounts.join(u'\n').toStdString();
    EXPECT_TRUE(withoutCounts.contains(QStringLiteral("      2. Ed Smith"))) << withoutCounts.join(u'\n').toStdString();
    for (const QString &line : withoutCounts)
        EXPECT_FALSE(line.endsWith(u')')) << line.toStdString();

    table.SetCustomText(QStringLiteral("~XTVCOU"), table.GetCustomText(QStringLiteral("~XTVCOU")), true);
    const QStringList withCounts = shown();
    // The count is that of the children: 2 for Eve and Ed, 1 for Al. Al has none, and his line
    // below must carry no brackets.
    EXPECT_TRUE(withCounts.contains(QStringLiteral("    1. Cy Smith and Di Brown (2)"))) << withCounts.join(u'\n').toStdString();
    EXPECT_TRUE(withCounts.contains(QStringLiteral("      2. Ed Smith (1)")));
    EXPECT_TRUE(withCounts.contains(QStringLiteral("        1. Al Smith"))) << "a person at depth 3 under the depth-2 line";
    saveScreenshot(tree, QStringLiteral("contents-tree"));
}

TEST_F(ContentsTreeTest, LabelsFollowAChangedTextWithoutRebuilding)
{
    ContentsTreeModel &model = tree.contents();
    const QModelIndex top = model.index(0, 0);
    // This is the id of a section labelled by the text ~HTOR, not Hal's; persons have ids such as
    // I1@C@.
    ASSERT_EQ(model.sectionIdOf(top), QStringLiteral("H"));
    EXPECT_EQ(model.data(top).toString(), table.GetCustomText(QStringLiteral("~HTOR")));
    table.SetCustomText(QStringLiteral("~HTOR"), QStringLiteral("Start"), true);
    EXPECT_EQ(model.data(top).toString(), QStringLiteral("Start"));
    model.setPointSize(14);
    EXPECT_EQ(model.data(top, Qt::FontRole).value<QFont>().pointSize(), 14);
}

TEST_F(ContentsTreeTest, ChoosingAnItemAsksForItsSectionAndFindingAPositionFocusesItsItem)
{
    QStringList chosen;
    QObject::connect(&tree, &gui::ContentsTreeView::sectionChosen, [&](const QString &id) { chosen << id; });
    ContentsTreeModel &model = tree.contents();
    tree.setCurrentIndex(model.index(1, 0));
    // Making an item current is enough to announce its section, without a click.
    EXPECT_EQ(chosen, stringList({"T"}));

    // Di's spouse line has no item: text in it finds Cy's line above it.
    const int diLine = outline.sections().SectionIndexOf(QStringLiteral("I1@D@"));
    ASSERT_EQ(outline.treeItemAt(diLine), -1);
    ASSERT_TRUE(tree.focusPosition(diLine));
    EXPECT_EQ(model.sectionIdOf(tree.currentIndex()), QStringLiteral("I1@C@"));
    EXPECT_EQ(chosen.size(), 1) << "aligning the tree shows nothing new";

    // The report's caret chose another section meanwhile: coming back to the tree clears its
    // selection, so that a click on the same item shows it again.
    tree.setSelectedSection(QStringLiteral("B"));
    QFocusEvent focusIn(QEvent::FocusIn);
    // Delivered directly and handled before the call returns, so the test needs neither a shown
    // window nor real keyboard focus.
    QApplication::sendEvent(&tree, &focusIn);
    EXPECT_FALSE(tree.selectionModel()->hasSelection());
    EXPECT_TRUE(tree.selectedSection().isEmpty());
}

} // namespace
} // namespace telvor::test
