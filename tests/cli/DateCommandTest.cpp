/*
 * Tests the date command, which prints a block for each text it is given: its value, its display
 * and GEDCOM forms, the interval of days it covers, and any messages or problems.
 */
#include "CliRun.h"

#include <gtest/gtest.h>

namespace {
using CommandRun = telvor::test::CliRun;
CommandRun run(const QStringList &args) { return telvor::test::runCli(args); }
} // namespace

// Blocks are parted by an empty line, with none after the last. BET 1900 AND 1910 covers whole
// years, so its interval runs from 19000101 to 19101231.
TEST(DateCommand, PrintsOneBlockPerText)
{
    const CommandRun r = run({QStringLiteral("date"), QStringLiteral("JAN 5, 1900"), QStringLiteral("31 FEB 1900"),
                       QStringLiteral("BET 1900 AND 1910")});
    // The impossible 31 FEB is reported within its own block, with an open interval, and does not
    // make the command fail.
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.toStdString(),
              "\"JAN 5, 1900\"\n"
              "value: /219001053//\n"
              "display: Fri 5 Jan 1900\n"
              "gedcom: 5 JAN 1900\n"
              "interval: 19000105 19000105\n"
              "message: Day follows month\n"
              "message: Comma in date\n"
              "\n"
              "\"31 FEB 1900\"\n"
              "value: (31 FEB 1900)*~PDAYM*\n"
              "display: 31 FEB 1900\n"
              "gedcom: 31 FEB 1900\n"
              "interval: open open\n"
              "problem: ~PDAYM Day > days in month\n"
              "\n"
              "\"BET 1900 AND 1910\"\n"
              "value: /21900zzzA///21910///8//\n"
              "display: between 1900 and 1910\n"
              "gedcom: BET 1900 AND 1910\n"
              "interval: 19000101 19101231\n");
    EXPECT_TRUE(r.err.isEmpty());
}

TEST(DateCommand, WithoutTextsPrintsUsage)
{
    const CommandRun r = run({QStringLiteral("date")});
    EXPECT_EQ(r.code, telvor::cli::ExitUsage);
    // The usage text goes to the error stream, not to the output.
    EXPECT_TRUE(r.err.contains(QStringLiteral("telvor-cli date TEXT")));
}

// A date that sets no bound on one side says so instead of showing a number that is no day.
TEST(DateCommand, AnOpenEndOfTheIntervalShowsAsOpen)
{
    // The named date itself belongs to the interval: BEF 1900 ends on the last day of 1900, and
    // AFT 3 MAR 1900 starts on that very day.
    const CommandRun before = run({QStringLiteral("date"), QStringLiteral("BEF 1900")});
    EXPECT_TRUE(before.out.contains(QStringLiteral("interval: open 19001231\n"))) << before.out.toStdString();
    const CommandRun after = run({QStringLiteral("date"), QStringLiteral("AFT 3 MAR 1900")});
    EXPECT_TRUE(after.out.contains(QStringLiteral("interval: 19000303 open\n"))) << after.out.toStdString();
}
