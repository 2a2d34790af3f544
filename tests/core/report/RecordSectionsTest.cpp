#include "BadRecordsInput.h"
#include "LoadedReportFixture.h"

using namespace telvor;
using namespace telvor::test;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

const QStringList Headings{s("Index of Names"), s("Note Details"),   s("Place Details"),     s("Repository Details"),
                           s("Source Details"), s("CUSTOM Details"), s("Undefined Records"), s("File Information"),
                           s("Submitter Details"), s("Submission Details")};

// One source cited three ways (twice with page 3, once with page 12, once plainly), a custom record,
// a bare pointer to a note that no input has, a submitter and a submission; Ann has two names.
const QByteArray Records = "0 HEAD\n1 CHAR ASCII\n1 SUBM @U1@\n"
                           "0 @U1@ SUBM\n1 NAME Sue Mitter\n1 ADDR 1 Road\n"
                           "0 @SN1@ SUBN\n1 FAMF fam\n"
                           "0 @I1@ INDI\n1 NAME Ann /Day/\n1 NAME Annie /Day/\n"
                           "1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC Toronto, Ontario\n2 SOUR @S1@\n3 PAGE 3\n3 QUAY 2\n"
                           "1 DEAT\n2 DATE 1950\n2 SOUR @S1@\n3 PAGE 12\n"
                           "1 SOUR @S1@\n1 _CUST @C1@\n1 NOTE @N9@\n1 FAMS @F1@\n"
                           "0 @I2@ INDI\n1 NAME Bo /Day/\n1 FAMS @F1@\n"
                           "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n"
                           "1 MARR\n2 DATE 1920\n2 PLAC Ottawa, Ontario\n2 SOUR @S1@\n3 PAGE 3\n"
                           "0 @S1@ SOUR\n1 TITL Parish book\n1 PUBL Town hall\n"
                           "0 @C1@ _CUSTOM\n1 NAME Custom thing\n"
                           "0 TRLR\n";
const QByteArray Second = "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME Cy /Lone/\n0 TRLR\n";

class RecordSectionsTest : public LoadedReportFixture {
protected:
    QStringList section(const QStringList &lines, const char *heading) { return linesAfter(lines, s(heading), Headings); }
};

} // namespace

// A record's lines are facts as in a person entry: the title once, in the heading; the id line when ids
// are shown; each referrer with what held for him at the reference's date.
TEST_F(RecordSectionsTest, RecordsAreWrittenAsFactsWithIdLinesAndReferrersWithRemarks)
{
    load({Records});
    table.SetCustomText(s("~XREF_ID"), table.GetCustomText(s("~XREF_ID")), true);
    const QStringList lines = report({s("1@I1@")});
    const QString all = lines.join(u'\n');
    EXPECT_EQ(section(lines, "S1  Parish book").mid(0, 5),
              QStringList({s("Source ID is: S1."), s("Publication: Town hall."), s("Person: "), s("Ann (Day) Day F1-1"),
                           QString()}))
        << all.toStdString();
    // Detailed citations in key order, each with its own referrers: a birth names the person only, a
    // marriage the couple; a reference's own citation lines follow it.
    EXPECT_EQ(section(lines, "S1-1  12").mid(0, 3),
              QStringList({s("Death: 1950 "), s("Ann (Day) Day F1-1 (age 50, married 29 to 30y to Bo)"), QString()}))
        << all.toStdString();
    EXPECT_EQ(section(lines, "S1-2  3").mid(0, 5),
              QStringList({s("Birth: Mon 1 Jan 1900 in Toronto, Ontario "), s("Ann (Day) Day F1-1."), s("Quality: 2."),
                           s("Marriage: 1920 in Ottawa, Ontario "), s("Bo Day F1-1 married to Ann (Day) Day F1-1 (age 20)")}))
        << all.toStdString();
    // The several citations of the source leave its title as it is.
    EXPECT_EQ(model().StructureTree.Lookup(s("SOUR!1@S1@"))->SText, s("Parish book"));
    // The submitter and the submission are shown whether or not anything refers to them.
    EXPECT_EQ(section(lines, "Submitter Details").mid(1, 3),
              QStringList({s("SUBM1  Sue Mitter"), s("Submitter ID is: U1."), s("Address: 1 Road.")}))
        << all.toStdString();
    EXPECT_EQ(section(lines, "Submission Details").mid(1, 2), QStringList({s("SUBN1  fam"), s("Submission ID is: SN1.")}))
        << all.toStdString();
    // A place has no id line, and is headed by its name as written.
    EXPECT_EQ(section(lines, "Place Details").mid(1, 2), QStringList({s("Ottawa, Ontario"), s("Marriage: 1920 ")}))
        << all.toStdString();
}

// A pointer with nothing behind it is an undefined record titled by the pointer's tag, and has no id line.
TEST_F(RecordSectionsTest, AnUndefinedRecordIsTitledByTheTagThatPointsToIt)
{
    load({Records});
    table.SetCustomText(s("~XREF_ID"), table.GetCustomText(s("~XREF_ID")), true);
    const QStringList lines = report({s("1@I1@")});
    EXPECT_EQ(section(lines, "Undefined Records").mid(1, 3), QStringList({s("UNDEF1  Note:N9"), s("Person: "), s("Ann (Day) Day F1-1")}))
        << lines.join(u'\n').toStdString();
    // The placeholder type is a tag now, which the Organize window lists and can switch off.
    EXPECT_NE(table.find(s("UNDEF")), nullptr);
}

// A record of a custom type has a heading of its own; switched off in the Organize window it has no
// section at all.
TEST_F(RecordSectionsTest, ACustomRecordTypeSwitchedOffHasNoSection)
{
    load({Records});
    QStringList lines = report({s("1@I1@")});
    EXPECT_EQ(section(lines, "CUSTOM Details").mid(1, 3), QStringList({s("CUSTOM1  Custom thing"), s("Person: "), s("Ann (Day) Day F1-1")}))
        << lines.join(u'\n').toStdString();
    switchOff(s("_CUSTOM"));
    lines = report({s("1@I1@")});
    EXPECT_FALSE(lines.contains(s("CUSTOM Details"))) << lines.join(u'\n').toStdString();
    EXPECT_FALSE(lines.contains(s("CUSTOM1  Custom thing"))) << lines.join(u'\n').toStdString();
}

// One header section per input, titled by its file name; the summary lines ("1 *") write nothing.
TEST_F(RecordSectionsTest, EachInputHasAHeaderSectionWithoutItsSummaryLines)
{
    load({Records, Second});
    const QStringList lines = report({s("1@I1@")});
    const QStringList files = section(lines, "File Information");
    ASSERT_GE(files.size(), 2);
    EXPECT_EQ(files[1], s("F1  Input1.ged"));
    const qsizetype second = files.indexOf(s("F2  Input2.ged"));
    ASSERT_GT(second, 1) << files.join(u'\n').toStdString();
    EXPECT_TRUE(files[2].startsWith(s("Character set: ASCII")));
    for (const QString &line : files) {
        EXPECT_FALSE(line.startsWith(u'*') || line.contains(s("No problems to report")) || line.contains(s("CONC")))
            << line.toStdString();
    }
    // Each header names its own log.
    EXPECT_EQ(files.filter(s("/input1.ged.log")).size(), 1) << files.join(u'\n').toStdString();
    EXPECT_EQ(files.filter(s("/input2.ged.log")).size(), 1) << files.join(u'\n').toStdString();
}

// A person with two names under one surname is in that surname's section once per name; the same
// name placed twice is one line with both numbers.
TEST_F(RecordSectionsTest, TheIndexHasALinePerNameOfAPerson)
{
    load({Records});
    const QStringList lines = report({s("1@I1@")});
    EXPECT_EQ(section(lines, "Index of Names"),
              QStringList({QString(), s("Day"), s("    Ann (Day) Day (1900-1950)    F1-1"), s("    Annie (Day) Day (1900-1950)    F1-1"),
                           s("    Bo Day    F1-1")}))
        << lines.join(u'\n').toStdString();
}

// A person placed more than once is one index line with each number once, also when a name is written
// twice in the record.
TEST_F(RecordSectionsTest, APersonPlacedTwiceIsOneIndexLineWithEachNumberOnce)
{
    load({"0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME Hal /Oak/\n1 NAME Hal /Oak/\n1 FAMS @F1@\n1 FAMS @F2@\n"
          "0 @I2@ INDI\n1 NAME Wyn /Elm/\n1 FAMS @F1@\n0 @I3@ INDI\n1 NAME Di /Ash/\n1 FAMS @F2@\n"
          "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n0 TRLR\n"});
    const QStringList lines = report({s("1@I2@"), s("1@I3@")});
    EXPECT_EQ(section(lines, "Oak"), QStringList({s("    Hal Oak    F1-1, F2-1")})) << lines.join(u'\n').toStdString();
}

// Bad data stays readable with every record listed: the note that refers only to itself lists itself
// as its referrer, the source cited 100,000 times lists a hundred and counts the rest, the pointer to
// nothing is an undefined record.
TEST_F(RecordSectionsTest, BadDataWritesReadableSectionsWithEveryRecordListed)
{
    load({BadRecordsInput()});
    const QStringList lines = report({s("1@I1@")}, true);
    const QString start = lines.join(u'\n').left(3000);
    // Its line points to itself rather than writing itself in place, and it lists itself as referrer.
    EXPECT_EQ(section(lines, "N1  self").mid(0, 2), QStringList({s("Note: self N1"), s("Note: self N1")}))
        << start.toStdString();
    const QStringList cited = section(lines, "S1  Much cited");
    EXPECT_EQ(cited.size(), 1 + 100 + 1) << cited.mid(0, 5).join(u'\n').toStdString();
    EXPECT_EQ(cited.value(cited.size() - 1), s(" ... and 99900 others."));
    EXPECT_TRUE(lines.contains(s("UNDEF1  Note:N404"))) << start.toStdString();
    EXPECT_TRUE(lines.contains(s(","))) << start.toStdString();
}
