/*
 * Tests the check command from its arguments to its files. Each test writes small GEDCOM inputs to
 * a scratch directory, runs the command through runCli, and compares the exit code, the printed
 * totals and the log, which lies at the input's path with ".log" added. Errors found in the data
 * do not change the exit code; they show only in the totals and the log.
 */
#include "CliRun.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace telvor;

namespace {

using test::CliRun;
using test::runCli;

const QByteArray smallFile = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR ASCII\n0 @I1@ INDI\n1 name A /B/\n\n0 TRLR\n";

TEST(CheckCommand, WritesALogBesideEachInputAndCountsItsMessages)
{
    test::ScratchDir dir;
    const QString first = dir.write(QStringLiteral("a.ged"), smallFile);
    const QString second = dir.write(QStringLiteral("b.ged"), "0 HEAD\n1 CHAR ASCII\n0 TRLR\n");
    const CliRun run = runCli({QStringLiteral("check"), first, second});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // One line of totals for each input, in the order of the arguments and with the path as it was
    // given.
    EXPECT_EQ(run.out, first + QStringLiteral(": 2 errors, 0 warnings\n") + second +
                           QStringLiteral(": 0 errors, 0 warnings\n"));
    const QString log = QString::fromUtf8(test::readAll(first + QStringLiteral(".log")));
    EXPECT_TRUE(log.contains(QStringLiteral("6:  1 name A /B/\n** Error: Tag includes lowercase letters. \"name\". "
                                            "Telvor will try using the uppercase equivalent. (#1)")))
        << log.toStdString();
    EXPECT_EQ(test::readAll(first), smallFile); // the input is never changed
}

// 0 means the check ran, even if it found errors, or that help was asked for; 1 means an input
// could not be loaded; 2 means the command line itself was refused. One missing file beside a good
// one is enough for 1.
TEST(CheckCommand, ExitCodes)
{
    test::ScratchDir dir;
    const QString good = dir.write(QStringLiteral("good.ged"), smallFile);
    const QString empty = dir.write(QStringLiteral("empty.ged"), "just some text\n");
    struct Case {
        QStringList args;
        int code;
    };
    // The good file is present in most of the refused command lines, so that the 2 comes from the
    // option under test and not from a lack of input.
    const Case cases[] = {
        {{QStringLiteral("check"), good}, 0},
        {{QStringLiteral("check"), good, dir.path() + QStringLiteral("/missing.ged")}, 1},
        {{QStringLiteral("check"), empty}, 1},
        {{QStringLiteral("check")}, 2},
        {{QStringLiteral("check"), QStringLiteral("--conc"), QStringLiteral("2"), good}, 2},
        {{QStringLiteral("check"), QStringLiteral("--bogus"), good}, 2},
        {{QStringLiteral("check"), QStringLiteral("--codepage"), QStringLiteral("no-such-page"), good}, 2},
        {{QStringLiteral("check"), QStringLiteral("--codepage"), QStringLiteral("windows-1250"), good}, 0},
        {{QStringLiteral("nonsense")}, 2},
        {{QStringLiteral("check"), QStringLiteral("--help")}, 0},
        {{QStringLiteral("--help")}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(runCli(c.args).code, c.code) << c.args.join(u' ').toStdString();
}

TEST(CheckCommand, CodePageDecidesHowUnmarkedFilesRead)
{
    test::ScratchDir dir;
    // 0x8A is "Š" in windows-1250 and windows-1252 alike; 0x9C is "ś" in 1250 but "œ" in 1252.
    const QString file = dir.write(QStringLiteral("cp.ged"), "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 name \x9C\n0 TRLR\n");
    // An assertion, since reading the log makes no sense if the run failed.
    ASSERT_EQ(runCli({QStringLiteral("check"), QStringLiteral("--codepage"), QStringLiteral("windows-1250"), file}).code, 0);
    EXPECT_TRUE(QString::fromUtf8(test::readAll(file + QStringLiteral(".log"))).contains(QStringLiteral("4:  1 name ś")));
    // Without the option the same byte is read as windows-1252.
    ASSERT_EQ(runCli({QStringLiteral("check"), file}).code, 0);
    EXPECT_TRUE(QString::fromUtf8(test::readAll(file + QStringLiteral(".log"))).contains(QStringLiteral("4:  1 name œ")));
}

TEST(CheckCommand, MessageCapAndConcOption)
{
    test::ScratchDir dir;
    QByteArray text = "0 HEAD\n1 CHAR ASCII\n0 @N1@ NOTE a\n1 CONC b\n";
    // 150 is above the cap of 100, so the capped and the full log must differ.
    for (int i = 0; i < 150; ++i)
        text += "\n";
    text += "0 TRLR\n";
    const QString file = dir.write(QStringLiteral("blank.ged"), text);

    ASSERT_EQ(runCli({QStringLiteral("check"), file}).code, 0);
    QString log = QString::fromUtf8(test::readAll(file + QStringLiteral(".log")));
    EXPECT_EQ(log.count(QStringLiteral("** Error: There should be no blank lines.")), 100 + 1); // + the summary
    EXPECT_TRUE(log.contains(QStringLiteral("Only the first 100 of each type of message are listed.")));
    // The summary gives the full number, 150, and not the 100 that were listed.
    EXPECT_TRUE(log.contains(QStringLiteral("Telvor will ignore it. (150)")));

    // --conc accepts 1 here, whereas ExitCodes has 2 refused.
    ASSERT_EQ(runCli({QStringLiteral("check"), QStringLiteral("--all-messages"), QStringLiteral("--conc"),
                      QStringLiteral("1"), file})
                  .code,
              0);
    log = QString::fromUtf8(test::readAll(file + QStringLiteral(".log")));
    // The exact number also shows that the second run replaces the log: had it been appended to,
    // the count would be 101 + 151 = 252.
    EXPECT_EQ(log.count(QStringLiteral("** Error: There should be no blank lines.")), 150 + 1);
    EXPECT_TRUE(log.contains(QStringLiteral("All messages have been listed.")));
}

// The figures are totals over both files: one person in each makes 2, though both have the id I1,
// and the two HEADs with one NOTE and one SOUR make 4 records. INDI and FAM have their own lines
// and are not among the records.
TEST(CheckCommand, StatsCountWhatTheLoadBuilt)
{
    test::ScratchDir dir;
    const QString first = dir.write(QStringLiteral("a.ged"), "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 PLAC Leeds\n2 SOUR @S1@\n"
                                                             "0 @S1@ SOUR\n0 @N1@ NOTE x\n0 TRLR\n");
    const QString second = dir.write(QStringLiteral("b.ged"), "0 HEAD\n0 @F1@ FAM\n1 WIFE @I1@\n0 @I1@ INDI\n1 FAMS @F1@\n0 TRLR\n");
    const CliRun run = runCli({QStringLiteral("check"), QStringLiteral("--stats"), first, second});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // Only the end is compared, because the totals of each file are printed before the statistics.
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("Persons: 2\nFamilies: 1\nRecords: 4 (HEAD 2, NOTE 1, SOUR 1)\n"
                                                "Citations: 2\nEvent references: 2\n")))
        << run.out.toStdString();
    EXPECT_FALSE(runCli({QStringLiteral("check"), first}).out.contains(QStringLiteral("Persons:")));
}

} // namespace
