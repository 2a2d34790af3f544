/*
 * Drives a report view that holds only a window of a long report's sections in one text document,
 * and checks how that window moves. Every test first calls ShowSection, which writes sections anew
 * around the named one, and then scrolls, types or clicks. The outcome is read from the section
 * indices firstShown to lastShown, from the text found at a pixel, and from the section bar.
 * Indices follow report order, with H at 0, S40 at 40 and B last. Showing a section or following a
 * link names the current section, and scrolling clears it.
 */
#include "GuiTestSupport.h"
#include "MapTextSource.h"
#include "report/ReportTextEdit.h"
#include "report/ReportView.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace telvor::test {
namespace {

using gui::ReportView;

class ReportViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The page counts in the tests rest on this size, since a page step covers about one view
        // height. A taller view would run through the sections in fewer steps.
        view.resize(500, 300);
        view.show();
        // Set before setSource, so the view never works with another length of S40.
        report.setLines(QStringLiteral("S40"), 300); // many view heights tall
        view.setSource(&report);
    }

    // The text of the line at a point of the viewport, and the line's top there.
    struct SeenLine {
        QString text;
        int y = 0;
    };
    // Takes viewport pixels, not document ones. cursorForPosition picks the nearest cursor, so a
    // point in the gap between two lines still gives a line. The text is that of the whole
    // paragraph, while y is the top of the line the cursor is in.
    SeenLine lineAt(int y)
    {
        gui::ReportTextEdit *edit = view.textEdit();
        const QTextCursor cursor = edit->cursorForPosition(QPoint(60, y));
        return {cursor.block().text(), edit->cursorRect(cursor).top()};
    }
    // Pixels of the document hidden above the viewport. The value rises when text is put in above
    // and the visible text is to stay in place.
    int viewTop() { return view.textEdit()->verticalScrollBar()->value(); }

    // The order matters: output refers to texts, and report and view refer to output. Members are
    // destroyed in reverse, so the view goes before the report it shows.
    MapTextSource texts;
    ReportOutput output{texts};
    NumberedReport report{output, 80};
    ReportView view{output};
};

TEST_F(ReportViewTest, FirstSectionNeverGrowsUpwardsAndLastNeverDownwards)
{
    view.ShowSection(QStringLiteral("H"));
    EXPECT_EQ(view.firstShown(), 0);
    EXPECT_GT(view.lastShown(), 0) << "sections after H fill the view";
    EXPECT_EQ(lineAt(5).text, QStringLiteral("Section H"));
    EXPECT_EQ(view.sectionBar()->value(), 0);
    EXPECT_EQ(view.currentSection(), QStringLiteral("H"));

    QTest::keyClick(view.textEdit(), Qt::Key_End, Qt::ControlModifier);
    const int last = report.sections().size() - 1;
    EXPECT_EQ(view.lastShown(), last);
    EXPECT_LT(view.firstShown(), last) << "sections before B are put in front";
    // B is short: the view rests at the end of the document with B in sight.
    QScrollBar *scroll = view.textEdit()->verticalScrollBar();
    EXPECT_EQ(scroll->value(), scroll->maximum());
    EXPECT_GT(scroll->value(), 0);
    // At the end of the document B's heading need not be the top line, so lineAt(5) would not find
    // it. Its rectangle is looked up and tested against the viewport instead.
    const QRect shownB = view.textEdit()->cursorRect(view.document()->find(QStringLiteral("Section B")));
    EXPECT_TRUE(view.textEdit()->viewport()->rect().contains(shownB.center()));
    EXPECT_EQ(view.sectionBar()->value(), last);
    saveScreenshot(view, QStringLiteral("report-view-B"));

    QTest::keyClick(view.textEdit(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.firstShown(), 0);
    EXPECT_EQ(lineAt(5).text, QStringLiteral("Section H"));
}

TEST_F(ReportViewTest, GrowingUpwardsLeavesTheVisibleTextWhereItWas)
{
    view.ShowSection(QStringLiteral("S20"));
    ASSERT_EQ(lineAt(5).text, QStringLiteral("Section S20"));
    const int firstBefore = view.firstShown();
    ASSERT_LT(firstBefore, 20);

    // Scroll back by lines across the boundaries into earlier sections until the view must grow.
    bool grew = false;
    // The limit ends the loop if the view never grows. With a point size of 10, the 400 steps go
    // back at most 4000 pixels.
    for (int step = 0; step < 400 && !grew; ++step) {
        const int first = view.firstShown();
        view.textEdit()->verticalScrollBar()->setValue(viewTop() - view.formats().pointSize());
        // Measured after the scroll and before ExtendView, so a difference between the two
        // readings can come only from the growth, not from the scroll.
        const SeenLine before = lineAt(40);
        view.ExtendView();
        const SeenLine after = lineAt(40);
        EXPECT_EQ(after.text, before.text) << "step " << step;
        EXPECT_EQ(after.y, before.y) << "step " << step;
        grew = view.firstShown() < first;
    }
    EXPECT_TRUE(grew) << "scrolling back reached sections not yet written";
    // The scroll value was falling step by step. Only sections added above, with the value raised
    // by their height, bring it back over a full view height.
    EXPECT_GT(viewTop(), view.height()) << "there is room above what is shown";
}

TEST_F(ReportViewTest, ScrollingKeepsASelectionThatSpansSections)
{
    view.ShowSection(QStringLiteral("S10"));
    gui::ReportTextEdit *edit = view.textEdit();
    QTextDocument *document = view.document();
    QTextCursor selection(document);
    selection.setPosition(document->find(QStringLiteral("S10 line 2")).selectionStart());
    selection.setPosition(document->find(QStringLiteral("S12 line 3")).selectionEnd(), QTextCursor::KeepAnchor);
    // The selection lives in the document, so dropping S10, S11 or S12 while scrolling would cut
    // the selected text compared below.
    edit->setTextCursor(selection);
    const QString selected = edit->textCursor().selectedText();
    ASSERT_TRUE(selected.contains(QStringLiteral("Section S11")));

    for (int page = 0; page < 25; ++page)
        view.scrollPages(1);
    EXPECT_GT(view.firstShown(), 0);
    EXPECT_LE(view.firstShown(), 10) << "the selection's sections stay";
    for (int page = 0; page < 5; ++page)
        view.scrollPages(-1);
    EXPECT_EQ(edit->textCursor().selectedText(), selected);

    // Without a selection, far sections are dropped again.
    edit->setTextCursor(QTextCursor(document));
    for (int page = 0; page < 10; ++page)
        view.scrollPages(1);
    // Above 12 means that all three sections of the former selection have left the window.
    EXPECT_GT(view.firstShown(), 12);
}

TEST_F(ReportViewTest, ASectionTallerThanTheViewIsKeptWholeWhileScrollingInsideIt)
{
    view.ShowSection(QStringLiteral("S40"));
    const auto yOf = [&](const QString &text) {
        return int(view.document()->find(text).block().layout()->position().y());
    };
    // One page less than fits between the first and last line, so the top of the view stays inside
    // S40. If the lines are 4500 pixels apart and the viewport is 280 high, 4500 / 280 gives 16,
    // and 15 pages are scrolled.
    const int pages =
        (yOf(QStringLiteral("S40 line 300")) - yOf(QStringLiteral("S40 line 1"))) / view.textEdit()->viewport()->height() - 1;
    ASSERT_GE(pages, 4) << "the section is several view heights tall";
    for (int page = 0; page < pages; ++page) {
        view.scrollPages(1);
        ASSERT_LE(view.firstShown(), 40);
        ASSERT_GE(view.lastShown(), 40);
        ASSERT_FALSE(view.document()->find(QStringLiteral("S40 line 1")).isNull()) << "page " << page;
        ASSERT_FALSE(view.document()->find(QStringLiteral("S40 line 300")).isNull()) << "page " << page;
        EXPECT_EQ(view.topSection(), QStringLiteral("S40"));
        EXPECT_EQ(view.sectionBar()->value(), 40);
    }
    EXPECT_TRUE(view.currentSection().isEmpty()) << "a scroll forgets the section shown";
}

TEST_F(ReportViewTest, ScrollingForLongKeepsTheWindowSmall)
{
    view.ShowSection(QStringLiteral("S1"));
    int mostBlocks = 0;
    for (int round = 0; round < 3; ++round) {
        for (int page = 0; page < 120; ++page) {
            view.scrollPages(1);
            // Sampled after each page, because the window may be at its largest midway and small
            // again at the end of a round.
            mostBlocks = std::max(mostBlocks, view.document()->blockCount());
        }
        for (int line = 0; line < 200; ++line)
            view.scrollLines(-1);
        for (int page = 0; page < 120; ++page) {
            view.scrollPages(-1);
            mostBlocks = std::max(mostBlocks, view.document()->blockCount());
        }
    }
    // The tall section (300 lines) and the sections within two or three view heights of it.
    EXPECT_LT(mostBlocks, 500);
    EXPECT_LT(view.lastShown() - view.firstShown(), 20);
}

TEST_F(ReportViewTest, LinksOfClickableStylesShowTheirSection)
{
    view.ShowSection(QStringLiteral("S5"));
    gui::ReportTextEdit *edit = view.textEdit();
    // Aims two characters into the text, so the point lies within it and not on its edge. The
    // result is in viewport coordinates, which is why the mouse events below go to the viewport
    // and not to the edit.
    const auto pointOf = [&](const QString &text) {
        const QTextCursor found = view.document()->find(text);
        QTextCursor middle(view.document());
        middle.setPosition(found.selectionStart() + 2);
        return edit->cursorRect(middle).center();
    };

    // Not hover-sensitive, not clickable.
    const QPoint name = pointOf(QStringLiteral("name of S5"));
    QTest::mouseMove(edit->viewport(), name);
    EXPECT_TRUE(edit->extraSelections().isEmpty());
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, name);
    EXPECT_EQ(view.currentSection(), QStringLiteral("S5"));

    const QPoint link = pointOf(QStringLiteral("to S6"));
    QTest::mouseMove(edit->viewport(), link);
    ASSERT_EQ(edit->extraSelections().size(), 1) << "the link shows its hover look";
    EXPECT_TRUE(edit->extraSelections().first().format.fontUnderline());
    QString from, to;
    QObject::connect(&view, &ReportView::linkFollowed, [&](const QString &f, const QString &t) {
        from = f;
        to = t;
    });
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, link);
    EXPECT_EQ(view.currentSection(), QStringLiteral("S6"));
    EXPECT_EQ(from, QStringLiteral("S5"));
    EXPECT_EQ(to, QStringLiteral("S6"));
    EXPECT_EQ(lineAt(5).text, QStringLiteral("Section S6"));
    EXPECT_EQ(view.sectionBar()->value(), report.sections().SectionIndexOf(QStringLiteral("S6")));
}

TEST_F(ReportViewTest, EditsCanBeUndoneUntilTheSectionsAreWrittenAgain)
{
    view.ShowSection(QStringLiteral("S3"));
    gui::ReportTextEdit *edit = view.textEdit();
    EXPECT_FALSE(view.document()->isUndoAvailable());
    QTextCursor cursor = view.document()->find(QStringLiteral("S3 line 1"));
    edit->setTextCursor(cursor);
    QTest::keyClicks(edit, QStringLiteral("Edited"));
    EXPECT_TRUE(view.document()->isUndoAvailable());
    EXPECT_FALSE(view.document()->find(QStringLiteral("Edited")).isNull());
    edit->undo();
    EXPECT_TRUE(view.document()->find(QStringLiteral("Edited")).isNull());

    QTest::keyClicks(edit, QStringLiteral("Again"));
    // The same section is asked for again on purpose: the call must still rewrite the text, which
    // discards the typed word and the undo history with it.
    view.ShowSection(QStringLiteral("S3"));
    EXPECT_FALSE(view.document()->isUndoAvailable());
    EXPECT_TRUE(view.document()->find(QStringLiteral("Again")).isNull());

    // Insert switches to overwriting: typing replaces the next character.
    bool overwrite = false;
    // The flag changes only through the signal, so the two key presses must emit true and then
    // false.
    QObject::connect(&view, &ReportView::overwriteModeChanged, [&](bool on) { overwrite = on; });
    QTest::keyClick(edit, Qt::Key_Insert);
    EXPECT_TRUE(overwrite);
    QTest::keyClick(edit, Qt::Key_Insert);
    EXPECT_FALSE(overwrite);
}

TEST_F(ReportViewTest, DraggingTheScrollBarShowsTheSectionAtThatPosition)
{
    view.ShowSection(QStringLiteral("H"));
    QScrollBar *bar = view.sectionBar();
    EXPECT_EQ(bar->maximum(), report.sections().size() - 1);
    bar->setSliderPosition(60);
    // An action reaches the view as a user's drag does, through actionTriggered, which setValue
    // alone would not emit.
    bar->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(view.currentSection(), QStringLiteral("S60"));
    EXPECT_EQ(lineAt(5).text, QStringLiteral("Section S60"));

    const int written = report.written;
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(view.currentSection().isEmpty());
    // The slider has already moved by a single step when actionTriggered is emitted, to 61 if the
    // step is 1. The bar must still end at 60, since its value is the index of the section and one
    // line down does not leave S60.
    EXPECT_EQ(bar->value(), 60) << "a line down stays in the section";
    EXPECT_GE(report.written, written);
}

} // namespace
} // namespace telvor::test
