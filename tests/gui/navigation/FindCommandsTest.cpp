/*
 * Runs the find commands over a generated report and checks which section and text end up
 * selected, which messages come out, and what the dialog and its history then hold. The fixture
 * shows a WordsReport in the view that ViewInWindow provides, builds the commands on that view and
 * collects their messages in two lists. A search continues from the place the previous one or
 * ShowSection left, so the order of calls inside a test decides which match comes next.
 */
#include "ViewInWindow.h"
#include "TestSupport.h"
#include "navigation/FindCommands.h"
#include "navigation/FindDialog.h"
#include "report/ReportFormats.h"
#include "report/ReportTextEdit.h"
#include "report/ReportView.h"

#include <QAction>
#include <QComboBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace telvor::test {
namespace {

// A numbered report whose far sections hold words to find; S60 has a muted line.
class WordsReport final : public gui::ReportSource {
public:
    explicit WordsReport(ReportOutput &output) : m_output(output), m_numbered(output, 80) {}
    const SectionList &sections() const override { return m_numbered.sections(); }
    void WriteSection(const QString &sectionId) override
    {
        // The numbered section comes first, so the extra line lands below its own lines. Both
        // write to the same output, which makes the added text part of that section.
        m_numbered.WriteSection(sectionId);
        ++written;
        if (sectionId == u"S50")
            m_output.AddText(QStringLiteral("Smithson moved away"), TextStyle::Normal, ParagraphStyle::FirstLevel);
        if (sectionId == u"S55")
            m_output.AddText(QStringLiteral("John Smith, farmer"), TextStyle::Normal, ParagraphStyle::FirstLevel);
        // Adding MutedOffset to the normal style gives the muted form, the one that the all tags
        // switch of the output turns on and off.
        if (sectionId == u"S60")
            m_output.AddText(QStringLiteral("Occupation: shoemaker"), TextStyle::Normal + TextStyle::MutedOffset,
                             ParagraphStyle::FirstLevel);
    }
    int written = 0;

private:
    ReportOutput &m_output;
    NumberedReport m_numbered;
};

class FindCommandsTest : public ViewInWindow {
protected:
    void SetUp() override
    {
        // The view must be set up before the commands, whose constructor takes a reference to it.
        showView(report);
        find = new gui::FindCommands(*view, &owner);
        // Both lists grow by one with each message, so entries at the same index belong together.
        find->setInform([this](const QString &text, const QString &title) {
            messages << text;
            titles << title;
        });
        view->ShowSection(QStringLiteral("H"));
    }

    QString selected() const { return view->textEdit()->textCursor().selectedText(); }
    // The block format of the cursor's paragraph carries the position of its section, which
    // indexes the report's section list. The cursor must therefore stand in a paragraph that
    // belongs to a section.
    QString sectionOfSelection() const
    {
        const int position = gui::ReportFormats::sectionOf(view->textEdit()->textCursor().block().blockFormat());
        return report.sections().at(position);
    }

    WordsReport report{output};
    gui::FindCommands *find = nullptr;
    QStringList messages;
    QStringList titles;
};

TEST_F(FindCommandsTest, FindsForwardsAndBackwardsAcrossSectionsNotOnScreen)
{
    // Makes sure that S50 is not loaded yet; otherwise the search would only prove that it can
    // look through the shown text.
    ASSERT_LT(view->lastShown(), 50);
    // The three options are match case, whole word and search down. "smith" matches the start of
    // "Smithson", and just those five letters are selected.
    EXPECT_TRUE(find->find(QStringLiteral("smith"), {false, false, true}));
    EXPECT_EQ(sectionOfSelection(), QStringLiteral("S50"));
    EXPECT_EQ(selected(), QStringLiteral("Smith"));
    EXPECT_EQ(view->currentSection(), QStringLiteral("S50"));
    saveScreenshot(owner, QStringLiteral("find-found"));

    // Whole word passes over Smithson; the next match is in a later section.
    EXPECT_TRUE(find->find(QStringLiteral("smith"), {false, true, true}));
    EXPECT_EQ(sectionOfSelection(), QStringLiteral("S55"));
    // Case: nothing in upper case.
    EXPECT_FALSE(find->find(QStringLiteral("SMITH"), {true, false, true}));
    EXPECT_EQ(messages.last(), QStringLiteral("Search string \"SMITH\" not found"));

    // Upwards from the end of the report finds the last match first.
    view->ShowSection(QStringLiteral("B"));
    // Showing B first puts the start below S55. The search does not wrap: after S55 and S50 the
    // third call fails, although S55 would match again further down.
    EXPECT_TRUE(find->find(QStringLiteral("smith"), {false, false, false}));
    EXPECT_EQ(sectionOfSelection(), QStringLiteral("S55"));
    EXPECT_TRUE(find->find(QStringLiteral("smith"), {false, false, false}));
    EXPECT_EQ(sectionOfSelection(), QStringLiteral("S50"));
    EXPECT_FALSE(find->find(QStringLiteral("smith"), {false, false, false}));
    EXPECT_EQ(messages.last(), QStringLiteral("Search string \"smith\" not found\n\n(searching up)"));
    EXPECT_EQ(titles.last(), QStringLiteral("Search complete"));
    // SMITH was searched in between, yet one entry remains, in the spelling used last.
    EXPECT_EQ(find->history(), stringList({"smith"})) << "no entries that differ only in case";
}

TEST_F(FindCommandsTest, MutedTextIsFoundOnlyInAllTagsMode)
{
    output.setAllTags(false);
    EXPECT_FALSE(find->find(QStringLiteral("shoemaker"), {}));
    output.setAllTags(true);
    // Starts the second search from the top again, so the two searches differ only in the all tags
    // setting.
    view->ShowSection(QStringLiteral("H"));
    EXPECT_TRUE(find->find(QStringLiteral("shoemaker"), {}));
    EXPECT_EQ(sectionOfSelection(), QStringLiteral("S60"));
}

TEST_F(FindCommandsTest, StopInterruptsAndKeepsTheSelectionFromBefore)
{
    // Selects characters 3 to 6, a range the search must put back when it is stopped.
    QTextCursor before = view->textEdit()->textCursor();
    before.setPosition(3);
    before.setPosition(6, QTextCursor::KeepAnchor);
    view->textEdit()->setTextCursor(before);
    int sections = 0;
    bool drawnWhileSearching = false;
    // The hook runs while the search is under way. It asks for the stop at its fifth call, and
    // once it has seen drawing enabled the flag stays true.
    find->setSectionHook([&] {
        drawnWhileSearching = drawnWhileSearching || view->updatesEnabled();
        if (++sections == 5)
            find->requestStop();
    });
    // The text occurs nowhere, so without the stop the message would be the one for a failed
    // search.
    EXPECT_FALSE(find->find(QStringLiteral("Nobody at all"), {}));
    EXPECT_EQ(messages, stringList({"Search interrupted"}));
    EXPECT_EQ(titles, stringList({"Search complete"}));
    EXPECT_FALSE(drawnWhileSearching) << "the report is not drawn while the search runs";
    EXPECT_TRUE(view->updatesEnabled());
    EXPECT_EQ(view->textEdit()->textCursor().selectionStart(), 3);
    EXPECT_EQ(view->textEdit()->textCursor().selectionEnd(), 6);
    EXPECT_FALSE(find->isSearching());
}

TEST_F(FindCommandsTest, TheDialogStartsWithTheSelectedTextsFirstLineAndKeepsAHistory)
{
    // The selection runs from the found line to the start of the next paragraph, so it includes
    // the paragraph break. The dialog must take only the text before that break.
    QTextCursor cursor = view->document()->find(QStringLiteral("H line 1"));
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    view->textEdit()->setTextCursor(cursor);
    find->findAction()->trigger();
    EXPECT_TRUE(find->dialog()->isVisible());
    EXPECT_EQ(find->dialog()->text(), QStringLiteral("H line 1"));
    saveScreenshot(*find->dialog(), QStringLiteral("find-dialog"));
    for (int i = 0; i < 12; ++i)
        find->find(QStringLiteral("line ") + QString::number(i), {});
    find->find(QStringLiteral("LINE 11"), {});
    find->updateStates();
    EXPECT_TRUE(find->findNextAction()->isEnabled());
    // The history still has ten entries here, so the state of both actions follows the text in the
    // dialog and not the history.
    find->dialog()->setText(QString());
    find->updateStates();
    EXPECT_FALSE(find->findNextAction()->isEnabled()) << "nothing to look for";
    EXPECT_FALSE(find->findPrevAction()->isEnabled());
    EXPECT_EQ(find->history().size(), 10);
    EXPECT_EQ(find->history().first(), QStringLiteral("LINE 11"));
    EXPECT_EQ(find->history().count(QStringLiteral("line 11")), 0);
    EXPECT_EQ(find->dialog()->textBox()->count(), 10);
    find->dialog()->close();
}

} // namespace
} // namespace telvor::test
