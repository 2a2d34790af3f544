// Person entries as the text report writes them: one paragraph a line.
#include "CommandLine.h"
#include "TestSupport.h"

#include "QStringPrinter.h"

#include <QDir>
#include <QDirIterator>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace telvor;

namespace {

// The report's lines for an input, with the first person's families first.
QStringList reportLines(const QByteArray &gedcom, const QStringList &extra = {})
{
    test::ScratchDir dir;
    const QString input = dir.write(QStringLiteral("f.ged"), gedcom);
    const QString out = dir.path() + QStringLiteral("/report.txt");
    QString outText;
    QString errText;
    QTextStream outStream(&outText);
    QTextStream errStream(&errText);
    const QStringList args = QStringList{QStringLiteral("report"), QStringLiteral("--families"), QStringLiteral("1@I1@"),
                                         QStringLiteral("--today"), QStringLiteral("5 MAR 2024"), QStringLiteral("-o"), out}
                             + extra + QStringList{input};
    const int code = cli::runCommandLine(args, outStream, errStream);
    errStream.flush();
    EXPECT_EQ(code, 0) << errText.toStdString();
    return QString::fromUtf8(test::readAll(out)).split(u'\n');
}

// The lines from the one equal to `from` up to (not including) the next empty line.
QStringList entry(const QStringList &lines, const QString &from)
{
    const qsizetype start = lines.indexOf(from);
    if (start < 0)
        return {QStringLiteral("<no line ") + from + u'>'};
    QStringList out;
    for (qsizetype i = start; i < lines.size() && !lines[i].isEmpty(); ++i)
        out << lines[i];
    return out;
}

QString s(const char *text) { return QString::fromUtf8(text); }

const QByteArray Head = "0 HEAD\n1 CHAR UTF-8\n";

} // namespace

// Names and sex first, then births, the undated events in input order with the dated ones by date,
// deaths, burials, church ordinances and notes; a date follows its event with a comma, a place only
// where the event has one, and ages and checks follow the date.
TEST(PersonEntryReport, EventsAreSortedByCategoryThenDateWithPlacesDatesAndAges)
{
    const QStringList lines = reportLines(Head + "0 @I1@ INDI\n1 NOTE A note\n1 BURI\n2 DATE BEF 1922\n"
                                                 "1 RESI\n2 PLAC Leeds\n2 DATE ABT 1890\n1 DEAT\n2 DATE 12 JUN 1920\n"
                                                 "1 OCCU Farmer\n2 DATE 1880\n1 EVEN Fair\n1 BIRT\n2 DATE 5 MAR 1850\n2 PLAC London\n"
                                                 "1 SEX M\n1 NAME John /Jones/\n1 CHR\n2 DATE 1849\n1 GRAD\n2 DATE 2030\n"
                                                 "0 TRLR\n");
    EXPECT_EQ(entry(lines, s("John Jones")),
              (QStringList{s("John Jones"), s("Sex: Male."), s("Birth: in London, Tue 5 Mar 1850"),
                           s("Event: Fair."),
                           s("Christening: 1849, 0 to 1 before birth **Occurs before birth."),
                           s("Occupation: Farmer, 1880, age 29 to 30"),
                           s("Residence: in Leeds, about 1890, age 38 to 41"),
                           s("Graduation: 2030, 109 to 110y after death **Occurs in the future."),
                           s("Death: Sat 12 Jun 1920, age 70"),
                           s("Burial: before 1922, at most 2y after death"),
                           s("Note: A note.")}))
        << lines.join(u'\n').toStdString();
}

namespace {

// Three generations in which two grandchildren marry, a couple without a marriage event, an
// adoption by both parents, notes cited once and twice, and a same-sex marriage of 1990.
const QByteArray Families = Head + "0 @I1@ INDI\n1 NAME Hal /Smith/\n1 SEX M\n1 BIRT Y\n1 OCCU Miller\n"
                                   "1 RESI\n2 NOTE @N1@\n2 SOUR @S1@\n3 PAGE 12\n1 EVEN\n2 NOTE @N2@\n1 EVEN\n2 NOTE @N2@\n"
                                   "1 EMAIL hal@example.org\n1 NOTE See https://example.org/hal (home) or mailto:hal@example.org\n"
                                   "1 FAMS @F1@\n"
                                   "0 @I2@ INDI\n1 NAME Wyn /Jones/\n1 SEX F\n1 FAMS @F1@\n"
                                   "0 @I3@ INDI\n1 NAME Ann /Smith/\n1 SEX F\n1 FAMC @F1@\n1 FAMS @F2@\n"
                                   "0 @I4@ INDI\n1 NAME Cy /Smith/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F3@\n"
                                   "0 @I5@ INDI\n1 NAME Dee /Smith/\n1 SEX F\n1 FAMC @F2@\n1 FAMS @F4@\n"
                                   "0 @I6@ INDI\n1 NAME Eli /Smith/\n1 SEX M\n1 FAMC @F3@\n1 FAMS @F4@\n"
                                   "1 ADOP\n2 DATE 1950\n2 FAMC @F3@\n3 ADOP BOTH\n"
                                   "0 @I7@ INDI\n1 NAME Bo /Baker/\n1 SEX M\n1 FAMS @F5@\n"
                                   "0 @I8@ INDI\n1 NAME Al /Cole/\n1 SEX M\n1 FAMS @F5@\n"
                                   "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n"
                                   "0 @F2@ FAM\n1 WIFE @I3@\n1 CHIL @I5@\n"
                                   "0 @F3@ FAM\n1 HUSB @I4@\n1 CHIL @I6@\n"
                                   "0 @F4@ FAM\n1 HUSB @I6@\n1 WIFE @I5@\n"
                                   "0 @F5@ FAM\n1 HUSB @I7@\n1 HUSB @I8@\n1 MARR\n2 DATE 1990\n"
                                   "0 @N1@ NOTE Once cited\n0 @N2@ NOTE Twice cited\n0 @S1@ SOUR\n1 TITL Parish book\n"
                                   "0 TRLR\n";

} // namespace

TEST(PersonEntryReport, PrefixesSecondaryLinesAndFamilyItems)
{
    const QStringList lines = reportLines(Families);
    // A child's number; a spouse of a descendant; a second appearance points to the first.
    EXPECT_TRUE(lines.contains(s("1. Ann Smith"))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(s("m. Eli Smith")));
    EXPECT_EQ(entry(lines, s("1. Eli Smith, see above: SMI-3")), QStringList{s("1. Eli Smith, see above: SMI-3")});
    // A couple without a marriage event names the partner; children known only by name follow, numbered
    // within their class; the adoption names the adopting parent with the relation word.
    EXPECT_EQ(entry(lines, s("Wyn Jones")).mid(0, 5),
              (QStringList{s("Wyn Jones"), s("Sex: Female."), s("Partner: Hal Smith SMI-1"), s("Daughter 1: Ann Smith SMI-2"),
                           s("Son 2: Cy Smith SMI-4")}));
    EXPECT_TRUE(lines.contains(s("Adoption: 1950. Parents adopted by: father Cy Smith SMI-4")))
        << lines.join(u'\n').toStdString();
    // Before the year the texts name, a marriage of two men is remarked on.
    EXPECT_EQ(entry(lines, s("Bo (Baker) Cole")),
              (QStringList{s("Bo (Baker) Cole"), s("Sex: Male."),
                           s("Marriage: to same-sex spouse: Al (Cole) Cole EE-1, 1990. **Same sex marriage prior to 2001.")}));
}

TEST(PersonEntryReport, CitedRecordsLinksAndMutedIdLines)
{
    const QStringList selected = reportLines(Families);
    EXPECT_EQ(entry(selected, s("Hal Smith")),
              (QStringList{s("Hal Smith"), s("Sex: Male."), s("Birth: Confirmed."),
                           s("Occupation: Miller."), s("Residence:"),
                           s("Note: Once cited"),             // cited once: written in place
                           s("Source: Parish book - 12 S1-1"),
                           s("Event:"), s("Note: Twice cited N1"), // cited twice: a link to the note
                           s("Event:"), s("Note: Twice cited N1"),
                           s("Email: hal@example.org."),
                           s("Partner: Wyn Jones SMI-1"), s("Daughter 1: Ann Smith SMI-2"), s("Son 2: Cy Smith SMI-4"),
                           s("Note: See https://example.org/hal (home) or mailto:hal@example.org.")}))
        << selected.join(u'\n').toStdString();
    // Ids are not printed by default: only All Tags mode shows them.
    EXPECT_FALSE(selected.join(u'\n').contains(s("ID is:")));
    const QStringList all = reportLines(Families, {QStringLiteral("--all-tags")});
    EXPECT_EQ(entry(all, s("Hal Smith")).mid(0, 2), (QStringList{s("Hal Smith"), s("Person ID is: I1. Family ID is: F1.")}));
    EXPECT_TRUE(all.contains(s("Note ID is: N1.")));
    EXPECT_EQ(entry(all, s("1. Eli Smith, see above: SMI-3")),
              (QStringList{s("1. Eli Smith, see above: SMI-3"), s("Person ID is: I6.")}));
}

// Without a death date a person is given the age "would have been" or, while that age is not yet
// reached, the age today with the marriage in force; both follow --today.
TEST(PersonEntryReport, LivingPeopleAreAgedAsOfTodayAndTheDeadWouldHaveBeen)
{
    const QStringList lines = reportLines(Head + "0 @I1@ INDI\n1 NAME Max /Ode/\n1 SEX M\n1 BIRT\n2 DATE 10 JUN 1950\n"
                                                 "1 FAMS @F1@\n"
                                                 "0 @I2@ INDI\n1 NAME Eva /Lind/\n1 SEX F\n1 BIRT\n2 DATE 1952\n1 FAMS @F1@\n"
                                                 "0 @I3@ INDI\n1 NAME Old /Ode/\n1 BIRT\n2 DATE ABT 1900\n1 FAMC @F1@\n"
                                                 "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 1975\n"
                                                 "1 DIV\n2 DATE 2030\n0 TRLR\n");
    EXPECT_EQ(entry(lines, s("Max Ode")),
              (QStringList{s("Max Ode"), s("Sex: Male."), s("Birth: Sat 10 Jun 1950"),
                           s("Birth: of Child: Old Ode ODE-2 with wife Eva, about 1900, 48 to 51 before birth **Occurs before birth."),
                           s("Marriage: to wife: Eva (Lind) Ode ODE-1 (age 22 to 23), 1975, age 24 to 25"),
                           s("Divorce: with wife Eva, 2030, age 79 to 80 **Occurs in the future., married 54 to 55y to Eva"),
                           s("As of Tue 5 Mar 2024, age 73, married 48 to 49y to Eva (Lind) Ode ODE-1 (age 71 to 72)"),
                           s("Child: Old Ode ODE-2 (age 122 to 125)")}))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(s("Would have been 80 in 1980"))) << lines.join(u'\n').toStdString();
}

// Every file of the shared corpus, loaded together, gives a whole report in which every person of
// every file has an entry (in All Tags mode each entry shows its id line).
TEST(PersonEntryReport, TheWholeCorpusLoadedTogetherWritesEveryPerson)
{
    TELVOR_REQUIRE_CORPUS();
    test::ScratchDir dir;
    QStringList inputs;
    qsizetype people = 0;
    QDirIterator it(test::corpusDir(), {QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QByteArray bytes = test::readAll(source);
        // Plain names: the copies are found however the originals are named.
        inputs << dir.write(QStringLiteral("c%1.ged").arg(inputs.size(), 4, 10, QChar(u'0')), bytes);
        people += bytes.count("\n0 @I") + (bytes.startsWith("0 @I") ? 1 : 0);
    }
    ASSERT_FALSE(inputs.isEmpty());
    const QString out = dir.path() + QStringLiteral("/report.txt");
    QString outText;
    QString errText;
    QTextStream outStream(&outText);
    QTextStream errStream(&errText);
    const int code = cli::runCommandLine(QStringList{QStringLiteral("report"), QStringLiteral("--all-tags"),
                                                     QStringLiteral("--today"), QStringLiteral("5 MAR 2024"),
                                                     QStringLiteral("-o"), out}
                                             + inputs,
                                         outStream, errStream);
    errStream.flush();
    ASSERT_EQ(code, 0) << errText.toStdString();
    const QString report = QString::fromUtf8(test::readAll(out));
    EXPECT_TRUE(report.contains(QStringLiteral("\nReport generated using Telvor ")));
    const qsizetype entries = report.count(QStringLiteral("\nPerson ID is: "));
    EXPECT_GE(entries, people);
}
