/*
 * Tests the search in two layers. FindInText, which finds a needle in one string, is checked with
 * a table of cases and against Qt's own search. SectionSearch, which writes sections one by one
 * and looks through their text, runs over five small sections whose writer is a function of the
 * fixture. That writer counts its calls and goes through a real ReportOutput, so the tests can
 * also see how many sections were written and which location records remain.
 */
#include "finder/SectionSearch.h"

#include "report/ReportOutput.h"
#include "report/ReportStyles.h"
#include "report/SectionList.h"
#include "texts/CustomTextTable.h"

#include "QStringPrinter.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace telvor;

namespace {

struct TextCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char *name;
    const char *text;
    const char *needle;
    FindOptions options;
    // Where the search begins; the upward cases use -1 to begin at the end of the text.
    qsizetype from;
    // The offset of the match in characters of the decoded QString, not in bytes, or -1 for none.
    // An opening curly quote takes three bytes but counts as one, so Smith after it is expected at
    // 1.
    qsizetype expected;
};

class FindInTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(FindInTextTable, FindsTheMatchTheOptionsAskFor)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(FindInText(QString::fromUtf8(c.text), QString::fromUtf8(c.needle), c.options, c.from), c.expected);
}

// The three values are matchCase, wholeWord and down.
constexpr FindOptions Down{false, false, true};
constexpr FindOptions Up{false, false, false};
constexpr FindOptions DownCase{true, false, true};
constexpr FindOptions DownWord{false, true, true};
constexpr FindOptions UpWord{false, true, false};

// The offsets can be counted in the texts. In "Smithson, Smith." the whole word begins at 10, as
// the longer word, comma and blank fill 0 to 9. Going up from 7 in "Ann and Ann" gives 0, because
// the second Ann begins at 8, past the start. The character \x1C ends a paragraph and counts as a
// word boundary, as quotes and hyphens do.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindInTextTable,
    ::testing::Values(TextCase{"IgnoresCase", "Smithson Smith", "smith", Down, 0, 0},
                      TextCase{"MatchCase", "smithson Smith", "Smith", DownCase, 0, 9},
                      TextCase{"FromAPosition", "Ann and Ann", "ann", Down, 1, 8},
                      TextCase{"UpFindsTheLast", "Ann and Ann", "ann", Up, -1, 8},
                      TextCase{"UpFromAPosition", "Ann and Ann", "ann", Up, 7, 0},
                      TextCase{"WholeWordSkipsLongerWords", "Smithson, Smith.", "smith", DownWord, 0, 10},
                      TextCase{"WholeWordUpSkipsLongerWords", "Smith Smithson", "smith", UpWord, -1, 0},
                      TextCase{"WholeWordAtParagraphMarks", "Smiths\x1CSmith\x1C", "smith", DownWord, 0, 7},
                      TextCase{"WholeWordBetweenQuotes", "\xE2\x80\x9CSmith\xE2\x80\x9D", "smith", DownWord, 0, 1},
                      TextCase{"WholeWordBetweenHyphens", "Jones-Smith-Brown", "smith", DownWord, 0, 6},
                      TextCase{"WholeWordNotAfterALetter", "ASmith", "smith", DownWord, 0, -1},
                      TextCase{"IgnoresCaseBeyondAscii", "M\xC3\xBCller M\xC3\x9CLLER", "m\xC3\xBCller", Down, 1, 7},
                      TextCase{"FoldsTheKelvinSign", "\xE2\x84\xAAing", "king", Down, 0, 0},
                      TextCase{"NeedleBeginsWithNoLetter", "a (b) (B)", "(b)", Down, 3, 6},
                      TextCase{"MatchEndsTheText", "abcSMITH", "smith", Down, 0, 3},
                      TextCase{"NoMatch", "Jones", "smith", Down, 0, -1},
                      TextCase{"EmptyNeedle", "Jones", "", Down, 0, -1}),
    [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// The search that ignores case finds what Qt's does, wherever the needle's first character has
// several forms (Greek sigma, sharp s, long s, the Kelvin sign, a surrogate pair).
TEST(FindInText, IgnoringCaseFindsWhatQtFinds)
{
    // The literal with Ann is split after \x1C because the letter a that follows is a hex digit
    // and would be read as part of the escape.
    const QString texts[] = {QStringLiteral("ΣΟΦΙΑ σοφια Σοφιας ς"), QStringLiteral("Straße STRASSE strasse"),
                             QStringLiteral("\u212Aelvin kelvin KELVIN"), QStringLiteral("x \U0001D400a \U0001D400A"),
                             QStringLiteral("Ann\x1C""ann ANN an"),
                             QStringLiteral("\u017Fun Sun sun \u017FUN")};
    const QString needles[] = {QStringLiteral("σοφ"),   QStringLiteral("ς"),     QStringLiteral("strasse"),
                               QStringLiteral("straße"), QStringLiteral("kelvin"), QStringLiteral("\U0001D400a"),
                               QStringLiteral("ann"),    QStringLiteral("n a"),   QStringLiteral("\x1C""A"), QStringLiteral("sun")};
    for (const QString &text : texts) {
        for (const QString &needle : needles) {
            // Goes up to and including the end of the text, and also starts between the two halves
            // of a surrogate pair. The expected value is computed by Qt, so pairs without a match
            // are compared as well, with -1 on both sides.
            for (qsizetype from = 0; from <= text.size(); ++from)
                EXPECT_EQ(FindInText(text, needle, Down, from), QStringView(text).indexOf(needle, from, Qt::CaseInsensitive))
                    << text.toStdString() << " / " << needle.toStdString() << " from " << from;
        }
    }
}

// A report of five sections, one text each; section S3 also has a muted line.
class FiveSections : public ::testing::Test {
protected:
    FiveSections()
    {
        table.rebuild();
        // The order fixes the positions the tests expect: H is 0, S1 to S3 are 1 to 3 and B is 4.
        for (const char *id : {"H", "S1", "S2", "S3", "B"})
            sections.append(QString::fromLatin1(id));
        const char *rows[][2] = {{"H", "The Totalis Report"},
                                 {"S1", "Smithson family"},
                                 {"S2", "John Smith, born 1900"},
                                 {"S3", "Mary Smith"},
                                 {"B", "End of the report"}};
        for (const auto &row : rows)
            texts.insert(QString::fromLatin1(row[0]), QString::fromLatin1(row[1]));
    }

    // The function passed in uses the fixture through this, so changes made to output between runs
    // take effect in a search object that already exists.
    SectionSearch search()
    {
        return SectionSearch(output, sections, [this](const QString &id) {
            ++written;
            // Adds a location record for each section written, which a search has to take away
            // again.
            output.BeginLocation(id);
            output.AddText(texts.value(id), TextStyle::Normal, ParagraphStyle::PlainLeft);
            // The muted line is added for S3 alone, so a match for it can be at no position but 3.
            if (id == u"S3")
                output.AddText(QStringLiteral("Occupation: shoemaker"), TextStyle::Normal + TextStyle::MutedOffset,
                               ParagraphStyle::PlainLeft);
        });
    }

    // Declared before output, which is constructed from it.
    CustomTextTable table;
    ReportOutput output{table};
    SectionList sections;
    QHash<QString, QString> texts;
    int written = 0;
};

TEST_F(FiveSections, SearchesDownAndUpFromTheSectionAfterTheStart)
{
    SectionSearch down = search();
    // Ignoring case and word limits, the first match is the start of Smithson in S1.
    EXPECT_EQ(down.run(QStringLiteral("smith"), {false, false, true}, 0).position, 1);
    EXPECT_EQ(down.run(QStringLiteral("smith"), {false, true, true}, 0).position, 2) << "whole word skips Smithson";
    EXPECT_EQ(down.run(QStringLiteral("smith"), {false, true, true}, 2).position, 3) << "the start is excluded";
    // The same object searches upwards; the direction comes from the options, not from the object.
    const SectionSearch::Result up = down.run(QStringLiteral("smith"), {false, false, false}, 4);
    EXPECT_EQ(up.position, 3);
    // The offset refers to the text of the section found, and lastText() has to be read before the
    // next run.
    EXPECT_EQ(down.lastText().mid(up.offset, 5), QStringLiteral("Smith"));
    EXPECT_EQ(down.run(QStringLiteral("SMITH"), {true, false, true}, 0).position, -1) << "case";
}

TEST_F(FiveSections, NothingFoundSearchesEverySectionOnceAndLeavesNoLocationRecords)
{
    SectionSearch whole = search();
    // Puts a record there beforehand, so the test also notices a search that clears the whole list
    // instead of taking back just its own records.
    output.BeginLocation(QStringLiteral("S2"));
    const int records = output.locations().size();
    const SectionSearch::Result result = whole.run(QStringLiteral("Nobody"), {}, -1);
    EXPECT_EQ(result.position, -1);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(written, 5);
    EXPECT_EQ(output.locations().size(), records);
}

TEST_F(FiveSections, MutedTextIsFoundOnlyWithAllTags)
{
    SectionSearch whole = search();
    output.setAllTags(false);
    EXPECT_EQ(whole.run(QStringLiteral("shoemaker"), {}, -1).position, -1);
    // The same search object now finds the line, so it must write the section again and not reuse
    // the text from the first run.
    output.setAllTags(true);
    EXPECT_EQ(whole.run(QStringLiteral("shoemaker"), {}, -1).position, 3);
}

TEST_F(FiveSections, StopsWhenAskedAndReportsWhereItWas)
{
    SectionSearch whole = search();
    QList<int> asked;
    const SectionSearch::Result result = whole.run(QStringLiteral("Nobody"), {}, -1, [&](int position) {
        asked.append(position);
        // The question comes before a section is written: 0 and 1 are allowed and 2 is refused, so
        // three positions are asked about but two sections written.
        return position < 2;
    });
    EXPECT_TRUE(result.stopped);
    // A stopped search has the same position as one that found nothing; the stopped flag tells
    // them apart.
    EXPECT_EQ(result.position, -1);
    EXPECT_EQ(asked, (QList<int>{0, 1, 2}));
    EXPECT_EQ(written, 2);
}

} // namespace
