// Person entries as the text report writes them: one paragraph a line.
#include "CliRun.h"
#include "TestSupport.h"

#include "QStringPrinter.h"

#include <QDir>
#include <QDirIterator>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace telvor;

namespace {

// The report written for an input, with the first person's families first; an organize file's
// text, when given, is loaded with it.
QString reportText(const QByteArray &gedcom, const QStringList &extra = {}, const QByteArray &organize = {})
{
    test::ScratchDir dir;
    const QString input = dir.write(QStringLiteral("f.ged"), gedcom);
    const QString out = dir.path() + QStringLiteral("/report.out");
    QStringList args{QStringLiteral("report"), QStringLiteral("--families"), QStringLiteral("1@I1@"),
                     QStringLiteral("--today"), QStringLiteral("5 MAR 2024"), QStringLiteral("-o"), out};
    if (!organize.isEmpty())
        args << QStringLiteral("--organize") << dir.write(QStringLiteral("set.tlv"), organize);
    const test::CliRun run = test::runCli(args + extra + QStringList{input});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    return QString::fromUtf8(test::readAll(out));
}

// The report's lines, one paragraph a line.
QStringList reportLines(const QByteArray &gedcom, const QStringList &extra = {}, const QByteArray &organize = {})
{
    return reportText(gedcom, extra, organize).split(u'\n');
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
// every file has an entry (in All Tags mode each entry shows its id line), with the relatives' events
// and the survivors. The sanitizer build runs it too.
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
    // The relatives' events and the survivors of real families are written too.
    for (const char *written : {"\nSurvived by ", "\nPredeceased by ", "\nBirth: of Son", "\nDeath: of Father: ",
                                "\nOlder brother 1: "})
        EXPECT_TRUE(report.contains(s(written))) << written;
}

namespace {

// Tom (1900–1970) with two older brothers, a younger sister who died before him, and a brother and
// sister listed after one born after his death; parents of whom only the mother has a death date;
// a first wife and a last wife who both outlived him, and between them a divorced wife; a son who
// died before him and a son whose children are one with and one without a birth date.
const QByteArray Kays = Head + "0 @I1@ INDI\n1 NAME Tom /Kay/\n1 SEX M\n1 BIRT\n2 DATE 1 MAY 1900\n1 DEAT\n2 DATE 3 JUN 1970\n"
                               "1 BURI\n2 DATE 8 JUN 1970\n1 FAMC @F1@\n1 FAMS @F2@\n1 FAMS @F4@\n1 FAMS @F3@\n"
                               "0 @I2@ INDI\n1 NAME Dad /Kay/\n1 SEX M\n1 BIRT\n2 DATE 1870\n1 FAMS @F1@\n"
                               "0 @I3@ INDI\n1 NAME Mum /Lee/\n1 SEX F\n1 BIRT\n2 DATE 1872\n1 DEAT Y\n2 DATE 1960\n1 FAMS @F1@\n"
                               "0 @I4@ INDI\n1 NAME Bob /Kay/\n1 SEX M\n1 BIRT\n2 DATE 1895\n1 FAMC @F1@\n"
                               "0 @I5@ INDI\n1 NAME Ben /Kay/\n1 SEX M\n1 BIRT\n2 DATE 1897\n1 DEAT\n2 DATE 1980\n1 FAMC @F1@\n"
                               "0 @I6@ INDI\n1 NAME Sue /Kay/\n1 SEX F\n1 BIRT\n2 DATE 1905\n1 DEAT\n2 DATE 1965\n1 FAMC @F1@\n"
                               "0 @I7@ INDI\n1 NAME Zed /Kay/\n1 SEX M\n1 BIRT\n2 DATE 1975\n1 FAMC @F1@\n"
                               "0 @I8@ INDI\n1 NAME Zoe /Kay/\n1 SEX F\n1 FAMC @F1@\n"
                               "0 @I9@ INDI\n1 NAME Ann /Orr/\n1 SEX F\n1 BIRT\n2 DATE 1902\n1 DEAT\n2 DATE 1980\n1 FAMS @F2@\n"
                               "0 @I10@ INDI\n1 NAME Bea /Pym/\n1 SEX F\n1 BIRT\n2 DATE 1910\n1 DEAT\n2 DATE 1990\n1 FAMS @F3@\n"
                               "0 @I11@ INDI\n1 NAME Cal /Kay/\n1 SEX M\n1 BIRT\n2 DATE 1926\n1 FAMC @F2@\n1 FAMS @F5@\n"
                               "0 @I12@ INDI\n1 NAME Cid /Kay/\n1 SEX M\n1 BIRT\n2 DATE 1928\n1 DEAT\n2 DATE 1960\n1 FAMC @F2@\n"
                               "0 @I13@ INDI\n1 NAME Dot /Ray/\n1 SEX F\n1 FAMS @F5@\n"
                               "0 @I14@ INDI\n1 NAME Gil /Kay/\n1 SEX M\n1 BIRT\n2 DATE 1950\n1 FAMC @F5@\n"
                               "0 @I15@ INDI\n1 NAME Hap /Kay/\n1 SEX M\n1 FAMC @F5@\n"
                               "0 @I16@ INDI\n1 NAME Eve /Ash/\n1 SEX F\n1 BIRT\n2 DATE 1905\n1 DEAT\n2 DATE 1985\n1 FAMS @F4@\n"
                               "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 MARR\n2 DATE 1894\n1 CHIL @I4@\n1 CHIL @I5@\n"
                               "1 CHIL @I1@\n1 CHIL @I6@\n1 CHIL @I7@\n1 CHIL @I8@\n"
                               "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I9@\n1 MARR\n2 DATE 1925\n1 CHIL @I11@\n1 CHIL @I12@\n"
                               "0 @F3@ FAM\n1 HUSB @I1@\n1 WIFE @I10@\n1 MARR\n2 DATE 1950\n"
                               "0 @F4@ FAM\n1 HUSB @I1@\n1 WIFE @I16@\n1 MARR\n2 DATE 1945\n1 DIV\n2 DATE 1948\n"
                               "0 @F5@ FAM\n1 HUSB @I11@\n1 WIFE @I13@\n1 MARR\n2 DATE 1949\n1 CHIL @I14@\n1 CHIL @I15@\n"
                               "0 TRLR\n";

} // namespace

// The relatives' births, marriages, divorces and deaths within a person's lifetime are woven into the
// entry with their relation words; the survivors and the predeceased follow the death.
TEST(PersonEntryReport, RelativesLifeEventsSurvivorsAndPredeceased)
{
    const QStringList lines = reportLines(Kays);
    struct Case {
        const char *heading;
        QStringList expected; // the entry's first lines
    };
    const Case cases[] = {
        // Older brothers numbered as first written, the person next, the younger sister after him; the
        // brother born after the death and the sister after him are left out. Both wives without a divorce
        // outlived him: only the later one survives him. The divorced wife is in neither list, and a
        // father without a death date is among the predeceased.
        {"3. Tom Kay",
         {s("3. Tom Kay"), s("Sex: Male."), s("Birth: Tue 1 May 1900"),
          s("Father, Mother: Dad Kay KAY-1 (age 29 to 30) married 5 to 6y to Mum (Lee) Kay KAY-1 (age 27 to 28)"),
          s("Older brother 1: Bob Kay KAY-2 (age 4 to 5)"), s("Older brother 2: Ben Kay KAY-3 (age 2 to 3)"),
          s("Birth: of Younger sister 4: Sue Kay KAY-11, 1905, age 4 to 5"),
          s("Marriage: to wife 1: Ann (Orr) Kay KAY-4 (age 22 to 23), 1925, age 24 to 25"),
          s("Birth: of Son 1: Cal Kay KAY-5 with wife 1 Ann, 1926, age 25 to 26, married 0 to 1y to Ann"),
          s("Birth: of Son 2: Cid Kay KAY-8 with wife 1 Ann, 1928, age 27 to 28, married 2 to 3y to Ann"),
          s("Marriage: to wife 2: Eve (Ash) Kay KAY-9 (age 39 to 40), 1945, age 44 to 45, married 19 to 20y to Ann"),
          s("Divorce: with wife 2 Eve, 1948, age 47 to 48, married 2 to 3y to Eve"),
          s("Marriage: of son 1: Cal Kay KAY-5 (age 22 to 23) married to Dot (Ray) Kay KAY-5, 1949, age 48 to 49, "
            "divorced 0 to 1y"),
          s("Marriage: to wife 3: Bea (Pym) Kay KAY-10 (age 39 to 40), 1950, age 49 to 50, divorced 1 to 2y"),
          // A death with the value "Y" is followed by the relation words without a full stop.
          s("Death: Confirmed of Mother: Mum (Lee) Kay KAY-1 (age 87 to 88, married 65 to 66y to Dad), 1960, "
            "age 59 to 60, married 9 to 10y to Bea"),
          s("Death: of Son 2: Cid Kay KAY-8 (age 31 to 32), 1960, age 59 to 60, married 9 to 10y to Bea"),
          s("Death: of Younger sister 4: Sue Kay KAY-11 (age 59 to 60), 1965, age 64 to 65, married 14 to 15y to Bea"),
          s("Death: Wed 3 Jun 1970, age 70, married 19 to 20y to Bea"),
          // The grandchild without a birth date is in neither list.
          s("Survived by wife: Bea, 1 child: Cal (Dot), 1 grandchild: Gil, 2 siblings: Bob, Ben"),
          s("Predeceased by 1 child: Cid, father: Dad Kay, mother: Mum, 1 sibling: Sue"),
          s("Burial: Mon 8 Jun 1970, 5d after death")}},
        // A stepmother divorced before the death is left out; one still married survives.
        {"2. Cid Kay", {s("2. Cid Kay"), s("Sex: Male."), s("Birth: 1928"),
                        s("Father, Mother: Tom Kay KAY-4 (age 27 to 28) married 2 to 3y to Ann (Orr) Kay KAY-4 (age 25 to 26)"),
                        s("Older brother: Cal Kay KAY-5 (age 1 to 2)"),
                        s("Marriage: of father, stepmother 1: Tom Kay KAY-4 (age 44 to 45) married to Eve (Ash) Kay KAY-9 "
                          "(age 39 to 40), 1945, age 16 to 17"),
                        s("Marriage: of father, stepmother 2: Tom Kay KAY-4 (age 49 to 50) married to Bea (Pym) Kay KAY-10 "
                          "(age 39 to 40), 1950, age 21 to 22"),
                        s("Death: 1960, age 31 to 32"),
                        s("Survived by father: Tom Kay, mother: Ann, stepmother: Bea, 1 sibling: Cal")}},
        // Stepchildren at the marriage; the divorced husband's later death is not in her entry.
        {"m2. Eve (Ash) Kay",
         {s("m2. Eve (Ash) Kay"), s("Sex: Female."), s("Birth: 1905"),
          s("Marriage: to husband: Tom Kay KAY-4 (age 44 to 45, married 19 to 20y to Ann), 1945, age 39 to 40"),
          s("Stepson 1: Cal Kay KAY-5 (age 18 to 19)"), s("Stepson 2: Cid Kay KAY-8 (age 16 to 17)"),
          s("Divorce: with husband Tom, 1948, age 42 to 43, married 2 to 3y to Tom"),
          s("Death: 1985, age 79 to 80, divorced 36 to 37y")}},
        // A living person: the age today, then the living relatives, the parents as a couple.
        {"1. Gil Kay", {s("1. Gil Kay"), s("Sex: Male."), s("Birth: 1950"),
                        s("Father, Mother: Cal Kay KAY-5 (age 23 to 24) married 0 to 1y to Dot (Ray) Kay KAY-5"),
                        s("Younger brother: Hap Kay KAY-7"), s("As of Tue 5 Mar 2024, age 73 to 74"),
                        s("Father, Mother: Cal Kay KAY-5 (age 97 to 98) to Dot (Ray) Kay KAY-5"),
                        s("Younger brother: Hap Kay KAY-7")}},
    };
    for (const Case &c : cases) {
        const QStringList shown = entry(lines, s(c.heading));
        EXPECT_EQ(shown.mid(0, c.expected.size()), c.expected) << c.heading << "\n" << shown.join(u'\n').toStdString();
    }
}

// Adoptions by either or both parents, a same-sex marriage before and after the year the texts name,
// and a person who is its own father.
TEST(PersonEntryReport, AdoptionsSameSexMarriagesAndSelfRelations)
{
    const auto adoptedBy = [](const char *by) {
        return Head + "0 @I1@ INDI\n1 NAME Cy /Fox/\n1 SEX M\n1 ADOP\n2 DATE 1950\n2 FAMC @F1@\n3 ADOP " + by + "\n"
               "1 FAMC @F1@\n0 @I2@ INDI\n1 NAME Al /Fox/\n1 SEX M\n1 FAMS @F1@\n"
               "0 @I3@ INDI\n1 NAME Bea /Orr/\n1 SEX F\n1 FAMS @F1@\n"
               "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 MARR\n2 DATE 1940\n1 CHIL @I1@\n0 TRLR\n";
    };
    const QByteArray wives = Head + "0 @I1@ INDI\n1 NAME Di /Ray/\n1 SEX F\n1 FAMS @F1@\n1 FAMS @F2@\n"
                                    "0 @I2@ INDI\n1 NAME Em /Ash/\n1 SEX F\n1 FAMS @F1@\n"
                                    "0 @I3@ INDI\n1 NAME Flo /Day/\n1 SEX F\n1 FAMS @F2@\n"
                                    "0 @F1@ FAM\n1 WIFE @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1995\n1 DIV\n2 DATE 2000\n"
                                    "0 @F2@ FAM\n1 WIFE @I1@\n1 WIFE @I3@\n1 MARR\n2 DATE 2005\n0 TRLR\n";
    const QByteArray ownFather = Head + "0 @I1@ INDI\n1 NAME Odd /Loop/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F1@\n"
                                        "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I1@\n0 TRLR\n";
    struct Case {
        const char *name;
        QByteArray gedcom;
        const char *heading;
        QStringList expected;
    };
    const Case cases[] = {
        {"by the husband", adoptedBy("HUSB"), "1. Cy Fox",
         {s("1. Cy Fox"), s("Sex: Male."), s("Father, Mother: Al Fox FOX-1 married to Bea (Orr) Fox FOX-1"),
          s("Adoption: 1950. Parents adopted by: father Al Fox FOX-1")}},
        {"by the wife", adoptedBy("WIFE"), "1. Cy Fox",
         {s("1. Cy Fox"), s("Sex: Male."), s("Father, Mother: Al Fox FOX-1 married to Bea (Orr) Fox FOX-1"),
          s("Adoption: 1950. Parents adopted by: mother Bea (Orr) Fox FOX-1")}},
        {"by both", adoptedBy("BOTH"), "1. Cy Fox",
         {s("1. Cy Fox"), s("Sex: Male."), s("Father, Mother: Al Fox FOX-1 married to Bea (Orr) Fox FOX-1"),
          s("Adoption: 1950. Parents adopted by: father, mother Al Fox FOX-1 to Bea (Orr) Fox FOX-1")}},
        {"the parents' entry", adoptedBy("BOTH"), "Al Fox",
         {s("Al Fox"), s("Sex: Male."), s("Marriage: to wife: Bea (Orr) Fox FOX-1, 1940"), s("Son: Cy Fox FOX-2"),
          s("Adoption: of Son: Cy Fox FOX-2 with wife Bea, 1950, married 9 to 10y to Bea. "
            "Parents adopted by: self, wife Al Fox FOX-1 to Bea (Orr) Fox FOX-1")}},
        {"same-sex marriages of 1995 and 2005", wives, "Di Ray",
         {s("Di Ray"), s("Sex: Female."),
          s("Marriage: to same-sex spouse 1: Em Ash RAY-1, 1995. **Same sex marriage prior to 2001."),
          s("Divorce: with same-sex spouse 1 Em, 2000, married 4 to 5y to Em"),
          s("Marriage: to same-sex spouse 2: Flo Day RAY-2, 2005, divorced 4 to 5y")}},
        {"one's own father and son", ownFather, "Odd Loop **Self-related as own father. **Self-related as own son.",
         {s("Odd Loop **Self-related as own father. **Self-related as own son."), s("Sex: Male.")}},
    };
    for (const Case &c : cases) {
        const QStringList shown = entry(reportLines(c.gedcom), s(c.heading));
        EXPECT_EQ(shown.mid(0, c.expected.size()), c.expected) << c.name << "\n" << shown.join(u'\n').toStdString();
    }
}

// Ages from partial, qualified and ranged dates are spans; dates outside the Gregorian calendar give
// none, and a birth in the Hebrew calendar gives no "would have been" or "as of" line.
TEST(PersonEntryReport, AgesAcrossCalendarsAndPartialDates)
{
    struct Case {
        const char *birth;
        const char *event;
        const char *shown; // the event line
    };
    const Case cases[] = {
        {"1 JAN 1900", "1 JUL 1930", "Event: Tue 1 Jul 1930, age 30"},
        {"1 JAN 1900", "3 JAN 1900", "Event: Wed 3 Jan 1900, age 2d"},
        {"1 JAN 1900", "1 MAR 1900", "Event: Thu 1 Mar 1900, age 2m"},
        {"MAY 1900", "1930", "Event: 1930, age 29 to 30"},
        {"ABT 1900", "JUN 1930", "Event: Jun 1930, age 28 to 31"},
        {"BET 1900 AND 1910", "1930", "Event: 1930, age 19 to 30"},
        {"AFT 1900", "1930", "Event: 1930, age at most 30"},
        {"BEF 1900", "1930", "Event: 1930, age at least 29"},
        {"1 JAN 1900", "FROM 1920 TO 1930", "Event: from 1920 to 1930, age 20 to 30"},
        {"1 JAN 1900", "INT 1930 (about then)", "Event: interpreted as 1930 (about then), age 30"},
        {"1 JAN 1900", "(sometime)", "Event: (sometime)"},
        {"11 FEB 1749/50", "1 MAR 1780", "Event: Wed 1 Mar 1780, age 31"},
        {"@#DJULIAN@ 1 JAN 1700", "1750", "Event: 1750"},
        {"1700", "@#DJULIAN@ 1750", "Event: Julian calendar 1750"},
        {"@#DHEBREW@ 5660", "1930", "Event: 1930"},
    };
    QByteArray gedcom = Head;
    for (int i = 0; i < int(std::size(cases)); ++i)
        gedcom += "0 @I" + QByteArray::number(i + 1) + "@ INDI\n1 NAME Case" + QByteArray::number(i + 1) + " /Age/\n1 BIRT\n2 DATE "
                  + cases[i].birth + "\n1 EVEN\n2 DATE " + cases[i].event + "\n";
    const QStringList lines = reportLines(gedcom + "0 TRLR\n");
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QStringList shown = entry(lines, QStringLiteral("Case%1 Age").arg(i + 1));
        EXPECT_EQ(shown.value(2), s(cases[i].shown)) << cases[i].birth << " / " << cases[i].event;
    }
    const QString afterHebrew = entry(lines, s("Case15 Age")).value(3);
    EXPECT_FALSE(afterHebrew.startsWith(s("As of")) || afterHebrew.startsWith(s("Would"))) << afterHebrew.toStdString();
    EXPECT_EQ(entry(lines, s("Case1 Age")).value(3), s("Would have been 80 in 1980"));
}

// A tag switched off in the Organize window: in Selected Tags mode the line and its sub-lines vanish,
// in All Tags mode they are written in the muted styles.
TEST(PersonEntryReport, ATagSwitchedOffIsMutedInBothModes)
{
    const QByteArray gedcom = Head + "0 @I1@ INDI\n1 NAME Ida /Moor/\n1 SEX F\n1 RESI\n2 PLAC Leeds\n2 DATE 1890\n"
                                     "2 NOTE Rented\n1 OCCU Weaver\n0 TRLR\n";
    const QByteArray organize = "[Tag]\r\nName1=RESI\r\nPrint1=false\r\n";
    EXPECT_EQ(entry(reportLines(gedcom, {}, organize), s("Ida Moor")),
              (QStringList{s("Ida Moor"), s("Sex: Female."), s("Occupation: Weaver.")}));
    EXPECT_EQ(entry(reportLines(gedcom, {QStringLiteral("--all-tags")}, organize), s("Ida Moor")),
              (QStringList{s("Ida Moor"), s("Person ID is: I1."), s("Sex: Female."), s("Occupation: Weaver."),
                           s("Residence: in Leeds, 1890"), s("Note: Rented")}));
    const QString html = reportText(gedcom, {QStringLiteral("--all-tags"), QStringLiteral("--format"), QStringLiteral("html")},
                                    organize);
    EXPECT_TRUE(html.contains(s("<span class=\"t21\">Residence: in </span>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(s("<span class=\"t21\">Note: Rented</span>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(s("<p class=\"p2\">Occupation: Weaver.</p>")));
}

// Below depth 14 the indent starts again at 5: depth 17 is indented as depth 7, under the rule of
// the deep generations.
TEST(PersonEntryReport, ADeepLineIsIndentedAgainFromDepthFive)
{
    QByteArray gedcom = Head;
    for (int i = 1; i <= 19; ++i) {
        gedcom += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME P" + QByteArray::number(i) + " /Deep/\n1 FAMS @F"
                  + QByteArray::number(i) + "@\n";
        if (i > 1)
            gedcom += "1 FAMC @F" + QByteArray::number(i - 1) + "@\n";
    }
    for (int i = 1; i < 19; ++i)
        gedcom += "0 @F" + QByteArray::number(i) + "@ FAM\n1 HUSB @I" + QByteArray::number(i) + "@\n1 CHIL @I"
                  + QByteArray::number(i + 1) + "@\n";
    const QString html = reportText(gedcom + "0 TRLR\n", {QStringLiteral("--format"), QStringLiteral("html")});
    // P18 is at depth 17: its heading is a paragraph of level 7 + 1.
    const qsizetype heading = html.indexOf(s("<p class=\"p8\">1. <span class=\"t9\">P18 Deep"));
    ASSERT_GE(heading, 0) << html.toStdString();
    const qsizetype rule = html.lastIndexOf(s("<table class=\"rule\">"), heading);
    EXPECT_TRUE(html.mid(rule, heading - rule).contains(s(">+15</p>"))) << html.mid(rule, heading - rule).toStdString();
    EXPECT_TRUE(html.contains(s("<p class=\"p15\">1. <span class=\"t9\">P15 Deep")));
    EXPECT_TRUE(html.contains(s("<p class=\"p6\">1. <span class=\"t9\">P16 Deep")));
}

// What refers to a person follows the person's events: each citing line with its details, then the
// list of referring events; a pointer line's joined RELA follows its label.
TEST(PersonEntryReport, ReferencesToThePersonFollowTheEvents)
{
    const QStringList lines = reportLines(Head + "0 @I1@ INDI\n1 NAME Ann /Cole/\n1 SEX F\n"
                                                 "0 @I2@ INDI\n1 NAME Bo /Dean/\n1 SEX M\n1 ASSO @I1@\n2 RELA Godmother\n"
                                                 "1 BAPM\n2 DATE 1900\n2 ASSO @I1@\n3 RELA Witness\n"
                                                 "0 @I3@ INDI\n1 NAME Cy /Dean/\n1 ALIA @I1@\n0 TRLR\n");
    EXPECT_EQ(entry(lines, s("Ann Cole")).mid(0, 10),
              (QStringList{s("Ann Cole"), s("Sex: Female."), s("Person: "), s("Cy Dean XXX-3"), s("Associates: Godmother."),
                           s("Person: "), s("Bo Dean XXX-2"), s("Associates: Witness."), s("Baptism: 1900 "),
                           s("Bo Dean XXX-2")}))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(s("Associates: Godmother Ann Cole XXX-1")));
    EXPECT_TRUE(lines.contains(s("Baptism: 1900. Associates: Witness Ann Cole XXX-1")));
}
