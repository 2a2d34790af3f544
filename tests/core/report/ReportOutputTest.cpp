/*
 * Drives short sequences of report-writing calls through one writer and compares what arrives on
 * the screen, in the export work areas and in the find buffer. Each target's content is flattened
 * to one line, so an expected result stands as a literal beside the steps that produce it. Output
 * goes to the screen unless a scope object selects another target for as long as it lives. The
 * writer also keeps a list of location records, and the current record's position is the tag
 * stamped on items. Later tests cover that list, the return to the screen and the draining of a
 * work area in parts.
 */
#include "report/FindBufferTarget.h"
#include "report/ItemTargets.h"
#include "report/ReportOutput.h"
#include "report/ReportStyles.h"

#include "MapTextSource.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace telvor;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

// One line per work area: each item as a short token. "P1:0'x'@2" is a text in style 0 starting a
// paragraph of style 1 with tag 2; without "P1:" it continues the paragraph.
QString dump(const WorkArea &area)
{
    QStringList tokens;
    for (const WorkAreaItem &item : area.items()) {
        // Only texts and tabs use this prefix. Lines, tables, cells, anchors and page breaks print
        // without it, so their tokens show no paragraph in the expected strings.
        const QString para = item.startsParagraph() ? u'P' + QString::number(item.paragraph) + u':' : QString();
        const QString tag = u'@' + QString::number(item.tag);
        switch (item.kind) {
        case WorkAreaItem::Kind::Text:
            tokens << para + QString::number(item.style) + u'\'' + item.text + u'\'' + tag;
            break;
        case WorkAreaItem::Kind::Tab:
            tokens << para + QString::number(item.style) + QStringLiteral("<tab>") + tag;
            break;
        case WorkAreaItem::Kind::Line:
            tokens << QStringLiteral("<line>") + tag;
            break;
        case WorkAreaItem::Kind::TableStart:
            tokens << QStringLiteral("<table>") + tag;
            break;
        // A cell is shown by its width alone. Cells, table ends, anchors and page breaks print no
        // tag, so "@" stands only after texts, tabs, lines and table starts.
        case WorkAreaItem::Kind::Cell:
            tokens << QStringLiteral("<cell ") + QString::number(item.widthPercent) + QStringLiteral("%>");
            break;
        case WorkAreaItem::Kind::TableEnd:
            tokens << QStringLiteral("</table>");
            break;
        case WorkAreaItem::Kind::Anchor:
            tokens << QStringLiteral("<a ") + item.text + u'>';
            break;
        case WorkAreaItem::Kind::PageBreak:
            tokens << QStringLiteral("<page>");
            break;
        }
    }
    return tokens.join(u' ');
}

// The find buffer with its paragraph marks shown as "|".
QString dump(const FindBufferTarget &find)
{
    // replace() changes the string it is called on, so it works on a local string and leaves the
    // buffer as it was.
    QString text = find.text();
    return text.replace(QChar(FindBufferTarget::ParagraphMark), u'|');
}

using Steps = std::function<void(ReportOutput &)>;

// Writes the same steps to the screen, the HTML and RTF work areas and the find buffer, each from
// a fresh writer, and shows what each target holds.
struct Written {
    // Holds strings and not the targets themselves, because the targets are local to the function
    // that fills this and are gone when the results are compared.
    QString screen, html, rtf, find;
};

// The steps run four times, so they must give the same calls on every run. Each run has its own
// writer, which makes the tags in all four strings count from the same start.
Written writeToEveryTarget(const TextSource &texts, const Steps &steps, bool allTags = false)
{
    Written result;
    {
        ReportOutput out(texts);
        out.setAllTags(allTags);
        ScreenItemTarget screen;
        // The screen is attached to the writer as its standing target and needs no scope. The
        // other three are selected through a scope below.
        out.setScreen(&screen);
        steps(out);
        result.screen = dump(screen.area());
    }
    const auto toTarget = [&](ReportSink &sink) {
        ReportOutput out(texts);
        out.setAllTags(allTags);
        // The scope needs a name. An unnamed result would be destroyed at the end of this
        // statement, and the steps would then go to the writer's screen, which is not set here.
        const auto scope = out.useTarget(sink);
        steps(out);
    };
    WorkAreaTarget html(OutputTarget::HtmlExport), rtf(OutputTarget::RtfExport);
    FindBufferTarget find;
    toTarget(html);
    toTarget(rtf);
    toTarget(find);
    result.html = dump(html.area());
    result.rtf = dump(rtf.area());
    result.find = dump(find);
    return result;
}

// One row of the table below: the steps and the dump expected from each target. The two exports
// differ only where a separator is written, hence the short form for rtf.
struct OperationCase {
    const char *name;
    Steps steps;
    const char *screen;
    const char *html;
    const char *rtf; // "=" when as html
    const char *find;
};

} // namespace

TEST(ReportOutput, EachOperationOnEachTarget)
{
    const OperationCase cases[] = {
        {"continued text merges on the screen only",
         [](ReportOutput &o) {
             // This makes record 0, which is why the items below carry @0. Cases that begin no
             // location show @-1 instead.
             o.BeginLocation(s("I1"));
             o.AddText(s("Born"), 0, 1);
             o.AddText(s(" 1900"), 0);
             o.AddText(s(" in Leeds"), 0);
         },
         "P1:0'Born 1900 in Leeds'@0", "P1:0'Born'@0 0' 1900'@0 0' in Leeds'@0", "=", "|Born 1900 in Leeds"},
        {"another style is another item",
         [](ReportOutput &o) {
             // Paragraph and tag are the same for both texts, and only style 9 against style 0
             // differs. That alone keeps them apart, even on the screen.
             o.BeginLocation(s("I1"));
             o.AddText(s("Smith"), TextStyle::Name, 1);
             o.AddText(s(" born"), 0);
         },
         "P1:9'Smith'@0 0' born'@0", "P1:9'Smith'@0 0' born'@0", "=", "|Smith born"},
        {"a link is another tag and ends in another record",
         [](ReportOutput &o) {
             // The section is record 0, the link to I2 is record 1, and the empty jump target ends
             // the link with record 2. On the screen " and" cannot join "John" because style and
             // tag differ, while " Mary" shares both with " and" and is merged.
             o.BeginLocation(s("I1"));
             o.AddText(s("Son of "), 0, 2);
             o.SetJumpTarget(s("I2"));
             o.AddText(s("John"), TextStyle::Jump);
             o.SetJumpTarget(QString());
             o.AddText(s(" and"), 0);
             o.AddText(s(" Mary"), 0);
         },
         "P2:0'Son of '@0 1'John'@1 0' and Mary'@2", "P2:0'Son of '@0 1'John'@1 0' and'@2 0' Mary'@2", "=",
         "|Son of John and Mary"},
        {"a new paragraph never merges",
         [](ReportOutput &o) {
             o.AddText(s("a"), 0, 1);
             o.AddText(s("b"), 0, 1);
         },
         "P1:0'a'@-1 P1:0'b'@-1", "P1:0'a'@-1 P1:0'b'@-1", "=", "|a|b"},
        {"tabs are items of their own on the screen",
         [](ReportOutput &o) {
             // The screen cuts this into a, tab, b, tab. The c that follows comes after a tab
             // item, so it becomes a text of its own. The export leaves the tab characters inside
             // the text.
             o.AddText(s("a\tb\t"), 0, 2);
             o.AddText(s("c"), 0);
         },
         "P2:0'a'@-1 0<tab>@-1 0'b'@-1 0<tab>@-1 0'c'@-1", "P2:0'a\tb\t'@-1 0'c'@-1", "=", "|a\tb\tc"},
        {"a leading tab starts the paragraph",
         [](ReportOutput &o) { o.AddText(s("\t\tx"), 0, 3); },
         "P3:0<tab>@-1 0<tab>@-1 0'x'@-1", "P3:0'\t\tx'@-1", "=", "|\t\tx"},
        {"empty texts: a paragraph, or nothing when continuing",
         [](ReportOutput &o) {
             // The first call opens a paragraph with an empty text, and the second continues it
             // with nothing and leaves no item. On the screen x then merges into the empty text,
             // while the export keeps the empty item and adds x after it.
             o.AddText(QString(), 0, 1);
             o.AddText(QString(), 0);
             o.AddText(s("x"), 0);
         },
         "P1:0'x'@-1", "P1:0''@-1 0'x'@-1", "=", "|x"},
        {"separator: a line between empty paragraphs, a new page where paginated, nothing to find",
         [](ReportOutput &o) {
             o.BeginLocation(s("I1"));
             o.AddText(s("x"), 0, 1);
             o.AddSeparator();
         },
         "P1:0'x'@0 P1:0''@0 <line>@0 P1:0''@0", "P1:0'x'@0 P1:0''@0 <line>@0 P1:0''@0",
         "P1:0'x'@0 P1:0''@0 <line>@0 <page> P1:0''@0", "|x"},
        {"appending goes to the last text",
         [](ReportOutput &o) {
             // Unlike a continued AddText, an append changes the last item in the exports too, so
             // they hold one text "ab" and not two.
             o.AddText(s("a"), 0, 1);
             o.AppendToLastItem(s("b"));
         },
         "P1:0'ab'@-1", "P1:0'ab'@-1", "=", "|ab"},
        {"appending after a line does nothing but in the find buffer",
         [](ReportOutput &o) {
             o.AddText(s("a"), 0, 1);
             // The rule ends in a table end and not in a text, so the append below finds no text
             // to extend in the item lists. The find buffer holds plain characters, and b lands
             // directly after "Gen".
             o.AddGenerationRule(s("Gen"), 0);
             o.AppendToLastItem(s("b"));
         },
         "P1:0'a'@-1 P0:0''@-1 <table>@-1 <cell 90%> <line>@-1 <cell 10%> P43:0'Gen'@-1 </table>",
         "P1:0'a'@-1 P0:0''@-1 <table>@-1 <cell 90%> <line>@-1 <cell 10%> P43:0'Gen'@-1 </table>", "=", "|a|Genb"},
        {"message: two empty centred paragraphs and the text",
         [](ReportOutput &o) { o.AddMessage(s("There were no valid input files to process.")); },
         "P0:6''@-1 P0:6''@-1 P0:6'There were no valid input files to process.'@-1",
         "P0:6''@-1 P0:6''@-1 P0:6'There were no valid input files to process.'@-1", "=",
         "|||There were no valid input files to process."},
    };
    test::MapTextSource texts;
    // The generation rule case relies on this. A printed ~XGEN would give depth 0 the label "1"
    // and so a third cell in the table.
    texts.setPrinted(s("~XGEN"), false);
    for (const OperationCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Written w = writeToEveryTarget(texts, c.steps);
        EXPECT_EQ(w.screen, s(c.screen));
        EXPECT_EQ(w.html, s(c.html));
        // The literal is turned into a std::string first because comparing two char pointers with
        // == would compare addresses and not text.
        EXPECT_EQ(w.rtf, std::string(c.rtf) == "=" ? s(c.html) : s(c.rtf));
        EXPECT_EQ(w.find, s(c.find));
    }
}

TEST(ReportOutput, EveryPaginatedTargetBreaksThePageAtASeparator)
{
    const struct {
        OutputTarget target;
        bool newPage;
    } cases[] = {{OutputTarget::Print, true},
                 {OutputTarget::RtfExport, true},
                 {OutputTarget::DocxExport, true},
                 {OutputTarget::HtmlExport, false}};
    test::MapTextSource texts;
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.target));
        ReportOutput out(texts);
        WorkAreaTarget area(c.target);
        const auto scope = out.useTarget(area);
        EXPECT_EQ(out.target(), c.target);
        // No text is written before the separator, so the page break, where there is one, comes
        // from the separator alone.
        out.AddSeparator();
        EXPECT_EQ(dump(area.area()).contains(s("<page>")), c.newPage);
    }
}

TEST(ReportOutput, PunctuationEndsTheLastTextOnce)
{
    test::MapTextSource texts;
    // A text that already ends with a punctuation mark gets nothing.
    for (const char *mark : {"!", ",", ".", ":", ";", "?"}) {
        SCOPED_TRACE(mark);
        const Written w = writeToEveryTarget(texts, [&](ReportOutput &o) {
            o.AddText(s("Born 1900") + s(mark), 0, 1);
            o.AddPunctuation(u'.');
        });
        EXPECT_EQ(w.screen, s("P1:0'Born 1900") + s(mark) + s("'@-1"));
        EXPECT_EQ(w.html, w.screen);
        EXPECT_EQ(w.find, s("|Born 1900") + s(mark));
    }
    // Anything else is ended: on the screen in the same item, in a work area as an item of its own
    // in the last item's style and tag, in the find buffer directly.
    for (const char *last : {"0", ")", "a", " ", "-"}) {
        SCOPED_TRACE(last);
        const Written w = writeToEveryTarget(texts, [&](ReportOutput &o) {
            o.BeginLocation(s("I1"));
            o.SetJumpTarget(s("I2"));
            o.AddText(s("x") + s(last), TextStyle::Jump, 1);
            // This moves the writer on to record 2. The full stop below still shows style 1 and
            // tag 1, so it follows the last item and not the writer's current record.
            o.SetJumpTarget(QString());
            o.AddPunctuation(u'.');
        });
        EXPECT_EQ(w.screen, s("P1:1'x") + s(last) + s(".'@1"));
        EXPECT_EQ(w.html, s("P1:1'x") + s(last) + s("'@1 1'.'@1"));
        EXPECT_EQ(w.rtf, w.html);
        EXPECT_EQ(w.find, s("|x") + s(last) + s("."));
    }
    // Nothing to end: nothing written.
    const Written none = writeToEveryTarget(texts, [](ReportOutput &o) { o.AddPunctuation(u'.'); });
    EXPECT_EQ(none.screen, QString());
    EXPECT_EQ(none.html, QString());
    EXPECT_EQ(none.find, QString());
}

TEST(ReportOutput, GenerationLabels)
{
    // A printed label is the text followed by depth + 1, so depth 15 gives G16. An unprinted one
    // is still empty at depth 14, and after that it is "+" and the depth at which a band of ten
    // begins: 15 and 24 both give +15, 25 and 34 give +25, and 35 opens the next band.
    const struct {
        int depth;
        const char *printed;   // ~XGEN printed, text "G"
        const char *unprinted; // ~XGEN not printed
    } cases[] = {
        {0, "G1", ""},     {14, "G15", ""},    {15, "G16", "+15"}, {24, "G25", "+15"},
        {25, "G26", "+25"}, {34, "G35", "+25"}, {35, "G36", "+35"},
    };
    // Both sources hold the same text for ~XGEN, so the printed flag alone decides which form of
    // label comes out.
    test::MapTextSource printed{{"~XGEN", "G"}};
    test::MapTextSource unprinted{{"~XGEN", "G"}};
    unprinted.setPrinted(s("~XGEN"), false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.depth);
        EXPECT_EQ(ReportOutput::GenerationLabel(printed, c.depth), s(c.printed));
        EXPECT_EQ(ReportOutput::GenerationLabel(unprinted, c.depth), s(c.unprinted));
    }
    // With a label the table has three cells; the find buffer gets the text alone.
    const Written w = writeToEveryTarget(unprinted, [](ReportOutput &o) {
        o.BeginLocation(s("T1"));
        // Depth 15 brings the label +15 in a cell of 5%. That width comes out of the middle cell,
        // which is 90% without a label and 85% with one, so the three cells still add up to 100.
        o.AddGenerationRule(s("Generation 16"), 15);
    });
    EXPECT_EQ(w.screen,
              s("P0:0''@0 <table>@0 <cell 5%> P43:0'+15'@0 <cell 85%> <line>@0 <cell 10%> P43:0'Generation 16'@0 "
                "</table>"));
    EXPECT_EQ(w.rtf, w.screen);
    EXPECT_EQ(w.find, s("|Generation 16"));
}

TEST(ReportOutput, MutedItemsAreShownOnlyInAllTagsMode)
{
    test::MapTextSource texts;
    const Steps steps = [](ReportOutput &o) {
        o.BeginLocation(s("I1"));
        o.AddText(s("Born 1900"), 0, 1);
        o.AddPunctuation(u'.');
        // The offset is added to an ordinary style, so the muted forms stay distinct: Normal,
        // style 0, dumps as 21 and Jump, style 1, as 22.
        o.AddText(s(" Religion: none"), TextStyle::MutedOffset + TextStyle::Normal);
        // When muted items are left out, this append has to disappear with the text it belongs to.
        // Otherwise " (so said)" would be attached to "Born 1900.", the last text that was really
        // written.
        o.AppendToLastItem(s(" (so said)"));
        o.AddPunctuation(u'.');
        // In selected mode this leaves no trace at all, not even an empty paragraph: the expected
        // strings have no P2.
        o.AddText(s("ID is: I1"), TextStyle::MutedOffset + TextStyle::Jump, 2);
    };
    const Written selected = writeToEveryTarget(texts, steps, false);
    EXPECT_EQ(selected.screen, s("P1:0'Born 1900.'@0"));
    EXPECT_EQ(selected.html, s("P1:0'Born 1900'@0 0'.'@0"));
    EXPECT_EQ(selected.find, s("|Born 1900."));

    const Written all = writeToEveryTarget(texts, steps, true);
    EXPECT_EQ(all.screen, s("P1:0'Born 1900.'@0 21' Religion: none (so said).'@0 P2:22'ID is: I1'@0"));
    EXPECT_EQ(all.html, s("P1:0'Born 1900'@0 0'.'@0 21' Religion: none (so said)'@0 21'.'@0 P2:22'ID is: I1'@0"));
    EXPECT_EQ(all.find, s("|Born 1900. Religion: none (so said).|ID is: I1"));
}

TEST(ReportOutput, LocationRecordsChangeWithSectionAndLinkTarget)
{
    test::MapTextSource texts;
    ReportOutput out(texts);
    // This is a reference to the writer's own list, so the checks below see every later change,
    // including the clearing.
    const LocationList &list = out.locations();
    EXPECT_EQ(out.CurrentTag(), -1);
    EXPECT_EQ(list.currentTag(), s("-1"));

    // A link inside a section: the section's record, the link's, and the section's again.
    out.BeginLocation(s("I1"));
    // Beginning the section that is already open adds no record, and neither does repeating the
    // open link target below. Extra records would shift the tags of everything after them.
    out.BeginLocation(s("I1"));
    EXPECT_EQ(list.size(), 1);
    out.SetJumpTarget(s("I7"));
    out.SetJumpTarget(s("I7"));
    EXPECT_EQ(out.CurrentTag(), 1);
    // Ending the link does not go back to record 0. It adds record 2, which has the same section
    // as record 0 and no link target.
    out.SetJumpTarget(QString());
    EXPECT_EQ(list.currentTag(), s("2"));
    // Two sections in a row, the second opened while a link of the first is still open.
    out.BeginLocation(s("I2"));
    out.SetJumpTarget(s("N+Smith"));
    // Beginning a section also ends the open link. The record for I3 has an empty jump target, and
    // no closing record for I2 comes before it.
    out.BeginLocation(s("I3"));

    const std::vector<std::pair<const char *, const char *>> expected = {
        {"I1", ""}, {"I1", "I7"}, {"I1", ""}, {"I2", ""}, {"I2", "N+Smith"}, {"I3", ""}};
    // This stops the test on a wrong size, because the loop below uses the list's positions to
    // index the expected records.
    ASSERT_EQ(list.size(), int(expected.size()));
    for (int i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.record(i)->LocID, s(expected[i].first));
        EXPECT_EQ(list.record(i)->JumpID, s(expected[i].second));
    }
    EXPECT_EQ(list.record(s("4"))->JumpID, s("N+Smith"));
    // Six records have the tags 0 to 5, so 6 is one past the end. That, a text that is no number,
    // and -1, the tag in force before any record exists, all give a null pointer.
    EXPECT_EQ(list.record(s("6")), nullptr);
    EXPECT_EQ(list.record(s("x")), nullptr);
    EXPECT_EQ(list.record(-1), nullptr);

    // Clearing forgets the open section as well as the records: the record made for B below has an
    // empty LocID and not I3.
    out.locations().clear();
    EXPECT_EQ(out.CurrentTag(), -1);
    // A link before any section lies in no section; ending a link that never began adds nothing.
    out.SetJumpTarget(QString());
    EXPECT_TRUE(list.isEmpty());
    out.SetJumpTarget(s("B"));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.record(0)->LocID, QString());
    EXPECT_EQ(list.record(0)->JumpID, s("B"));
}

namespace {

// An export that writes two sections and gives up after the first when told to fail.
bool writeSections(ReportOutput &out, ReportSink &sink, bool fail)
{
    const auto scope = out.useTarget(sink);
    out.BeginLocation(s("H"));
    out.AddText(s("head"), 0, 0);
    // Returning here skips the second section, but the scope is still destroyed on the way out,
    // which gives the writer back to the screen.
    if (fail)
        return false;
    out.BeginLocation(s("B"));
    out.AddText(s("tail"), 0, 0);
    return true;
}

} // namespace

TEST(ReportOutput, TheScreenReturnsAfterEveryOtherTarget)
{
    test::MapTextSource texts;
    ReportOutput out(texts);
    EXPECT_EQ(out.target(), OutputTarget::Screen);
    out.AddText(s("nowhere"), 0, 1); // no screen yet: written nowhere

    ScreenItemTarget screen;
    out.setScreen(&screen);
    FindBufferTarget find;
    WorkAreaTarget rtf(OutputTarget::RtfExport);

    EXPECT_TRUE(writeSections(out, find, false));
    EXPECT_EQ(out.target(), OutputTarget::Screen);
    // The find buffer keeps only text: its sections leave no location records.
    EXPECT_TRUE(out.locations().isEmpty());
    EXPECT_FALSE(writeSections(out, rtf, true));
    EXPECT_EQ(out.target(), OutputTarget::Screen);
    try {
        const auto scope = out.useTarget(find);
        // The scope is still alive when this is thrown. Unwinding to the handler destroys it, so
        // the target is restored without any code in the handler.
        throw std::runtime_error("interrupted");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(out.target(), OutputTarget::Screen);

    out.AddText(s("shown"), 0, 1);
    EXPECT_EQ(dump(find), s("|head|tail"));
    EXPECT_EQ(dump(rtf.area()), s("P0:0'head'@0"));
    // No section was begun on the screen, yet the text carries tag 0. The location list belongs to
    // the writer and not to a target, and record 0 is the section H left by the export that gave
    // up.
    EXPECT_EQ(dump(screen.area()), s("P1:0'shown'@0"));
}

TEST(ReportOutput, AWorkAreaStreamsOneSectionAtATime)
{
    test::MapTextSource texts;
    ReportOutput out(texts);
    WorkAreaTarget html(OutputTarget::HtmlExport);
    const auto scope = out.useTarget(html);
    const QStringList sections = {s("H"), s("I1"), s("B")};
    QStringList drained;
    for (int i = 0; i < sections.size(); ++i) {
        // The anchor goes straight into the area without passing through the writer, so it must be
        // added before the section's first text to stand in front of it.
        html.area().addAnchor(u'A' + QString::number(i));
        out.BeginLocation(sections[i]);
        out.AddText(sections[i], TextStyle::Heading, ParagraphStyle::Centred);
        out.AddPunctuation(u'.');
        drained << dump(html.area());
        // This empties the area only. The location records stay with the writer, so the three
        // sections get the tags 0, 1 and 2 although each starts in an empty area.
        html.area().clear();
    }
    EXPECT_EQ(drained, (QStringList{s("<a A0> P0:3'H'@0 3'.'@0"), s("<a A1> P0:3'I1'@1 3'.'@1"),
                                    s("<a A2> P0:3'B'@2 3'.'@2")}));
    // A drained area has no last text to end or append to.
    out.AddPunctuation(u'.');
    out.AppendToLastItem(s("x"));
    EXPECT_TRUE(html.area().isEmpty());
}

TEST(ReportOutput, AWorkAreaWithADrainHandsOnALongSectionInParts)
{
    test::MapTextSource texts;
    ReportOutput out(texts);
    WorkAreaTarget rtf(OutputTarget::RtfExport);
    QStringList parts;
    // The limit counts items. The callback is given an area holding the part to be passed on, and
    // it adds to parts by reference, so parts must outlive the drain's use.
    rtf.setDrain(3, [&parts](const WorkArea &area) { parts << dump(area); });
    const auto scope = out.useTarget(rtf);
    out.BeginLocation(s("S"));
    out.AddText(s("a"), TextStyle::Normal, ParagraphStyle::FirstLevel);
    out.AddText(s("b"), TextStyle::Normal);
    out.AddText(s("c"), TextStyle::Normal); // three items: a and b go on, c stays
    out.AddPunctuation(u'.');               // and can still be ended
    // The last item is now the full stop and not c, so the part reads 'c' and then '.!'.
    out.AppendToLastItem(s("!"));
    out.AddGenerationRule(s("label"), 1); // a table goes on whole, never split between parts
    out.AddText(s("d"), TextStyle::Normal);
    out.AddText(s("e"), TextStyle::Normal);
    // d and e are two items, below the limit of three, so the drain has not taken them. What is
    // left at the end has to be collected from the area by hand, which makes this the third part.
    parts << dump(rtf.area());
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], s("P1:0'a'@0 0'b'@0"));
    EXPECT_TRUE(parts[1].startsWith(s("0'c'@0 0'.!'@0 P0:0''@0 <table>@0"))) << parts[1].toStdString();
    EXPECT_TRUE(parts[1].endsWith(s("</table>"))) << parts[1].toStdString();
    EXPECT_EQ(parts[2], s("0'd'@0 0'e'@0"));
}
