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

// The names under a surname are in the collator's order, which ignores case: a lower-case particle or
// given name sorts among the capitals, not after them. Names equal but for case keep the order the
// report places them in (here the children's birth order). Each case is one family of its own surname.
TEST_F(RecordSectionsTest, IndexNamesSortIgnoringCaseInPlacingOrderWhenEqual)
{
    struct Case {
        QString surname;
        QStringList children; // given names, in birth order
        QStringList expected; // the index's order
    };
    const Case cases[] = {
        {s("Ash"), {s("bea"), s("Al"), s("cy"), s("Dee")}, {s("Al"), s("bea"), s("cy"), s("Dee")}},
        {s("Elm"), {s("eve"), s("Eve"), s("AL"), s("al")}, {s("AL"), s("al"), s("eve"), s("Eve")}},
        {s("Oak"), {s("Eve"), s("eve"), s("de Vere"), s("Dean")}, {s("de Vere"), s("Dean"), s("Eve"), s("eve")}},
    };
    QByteArray input = "0 HEAD\n1 CHAR UTF-8\n";
    QStringList heads;
    int child = 0;
    for (const Case &c : cases) {
        const QByteArray father = "@P" + QByteArray::number(heads.size() + 1) + "@";
        const QByteArray family = "@F" + QByteArray::number(heads.size() + 1) + "@";
        heads << s("1") + QString::fromUtf8(father);
        input += "0 " + father + " INDI\n1 NAME Pa /" + c.surname.toUtf8() + "/\n1 SEX M\n1 FAMS " + family + "\n";
        QByteArray links = "0 " + family + " FAM\n1 HUSB " + father + "\n";
        for (qsizetype i = 0; i < c.children.size(); ++i) {
            const QByteArray id = "@C" + QByteArray::number(++child) + "@";
            links += "1 CHIL " + id + "\n";
            input += "0 " + id + " INDI\n1 NAME " + c.children[i].toUtf8() + " /" + c.surname.toUtf8() +
                     "/\n1 BIRT\n2 DATE " + QByteArray::number(1901 + i) + "\n1 FAMC " + family + "\n";
        }
        input += links;
    }
    load({input + "0 TRLR\n"});
    const QStringList lines = report(heads);
    for (const Case &c : cases) {
        const QStringList entries = linesAfter(lines, c.surname, Headings + QStringList{s("Ash"), s("Elm"), s("Oak")});
        QStringList order;
        for (const QString &entry : entries) {
            const QString name = entry.trimmed().section(u' ' + c.surname, 0, 0);
            if (!name.isEmpty() && name != u"Pa")
                order << name;
        }
        EXPECT_EQ(order, c.expected) << entries.join(u'\n').toStdString();
    }
}

// A surname with thousands of people is sorted in pieces between window events: the pieces must give
// the order one sort gives. Given names alternate in case, so an order that did not ignore case would
// put every "G" apart from every "g".
TEST_F(RecordSectionsTest, ALargeSurnameSortsInPiecesAsOneSortWould)
{
    constexpr int People = 5000;
    QByteArray input = "0 HEAD\n1 CHAR UTF-8\n";
    QStringList expected;
    for (int i = 0; i < People; ++i) {
        // Made in a scrambled order; shown in the order of their numbers.
        const int number = (i * 2003) % People;
        const QString given = (number % 2 ? s("G") : s("g")) + QString::number(number).rightJustified(4, u'0');
        input += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME " + given.toUtf8() + " /Yew/\n";
    }
    for (int number = 0; number < People; ++number)
        expected << (number % 2 ? s("G") : s("g")) + QString::number(number).rightJustified(4, u'0');
    load({input + "0 TRLR\n"});
    const QStringList lines = report({}, true);
    const QStringList entries = linesAfter(lines, s("Yew"), Headings);
    QStringList order;
    for (const QString &entry : entries) {
        const QString name = entry.trimmed().section(s(" Yew"), 0, 0);
        if (!name.isEmpty())
            order << name;
    }
    EXPECT_EQ(order, expected);
}

// A person placed twice keeps one index line when another person of his name, or of his name but for
// case, is placed between his two places.
TEST_F(RecordSectionsTest, ANamesakeBetweenTwoPlacesKeepsEachPersonOnOneIndexLine)
{
    struct Case {
        QString surname;
        QString namesake; // the child's given names; the father is "Hal KIN"
        QStringList expected;
    };
    const Case cases[] = {
        {s("Oak"), s("Hal Kin"), {s("    Hal KIN Oak    F1-1, F2-1"), s("    Hal Kin Oak    F1-2")}},
        {s("Elm"), s("Hal KIN"), {s("    Hal KIN Elm    F3-1, F4-1"), s("    Hal KIN Elm    F3-2")}},
    };
    QByteArray input = "0 HEAD\n1 CHAR ASCII\n";
    QStringList heads;
    int n = 0;
    for (const Case &c : cases) {
        const QByteArray surname = c.surname.toUtf8();
        const auto id = [](char kind, int number) { return QByteArray("@") + kind + QByteArray::number(number) + '@'; };
        const int father = ++n, first = ++n, second = ++n, child = ++n;
        input += "0 " + id('I', father) + " INDI\n1 NAME Hal KIN /" + surname + "/\n1 SEX M\n1 FAMS " + id('F', first) +
                 "\n1 FAMS " + id('F', second) + "\n";
        input += "0 " + id('I', first) + " INDI\n1 NAME Wyn /Wife/\n1 FAMS " + id('F', first) + "\n";
        input += "0 " + id('I', second) + " INDI\n1 NAME Di /Wife/\n1 FAMS " + id('F', second) + "\n";
        input += "0 " + id('I', child) + " INDI\n1 NAME " + c.namesake.toUtf8() + " /" + surname + "/\n1 FAMC " +
                 id('F', first) + "\n";
        input += "0 " + id('F', first) + " FAM\n1 HUSB " + id('I', father) + "\n1 WIFE " + id('I', first) + "\n1 CHIL " +
                 id('I', child) + "\n";
        input += "0 " + id('F', second) + " FAM\n1 HUSB " + id('I', father) + "\n1 WIFE " + id('I', second) + "\n";
        heads << s("1") + QString::fromUtf8(id('I', first)) << s("1") + QString::fromUtf8(id('I', second));
    }
    load({input + "0 TRLR\n"});
    const QStringList lines = report(heads);
    for (const Case &c : cases)
        EXPECT_EQ(linesAfter(lines, c.surname, Headings + QStringList{s("Elm"), s("Oak"), s("Wife")}), c.expected)
            << lines.join(u'\n').toStdString();
}
