/*
 * Runs the report command in process through cli::runCommandLine and checks exit code, printed
 * text and the files left on disk. report() feeds the arguments in and collects both streams in a
 * Result, and linesOf() reads a written file back for comparison. The tests that write files work
 * in a ScratchDir of their own, so none depends on another's output. Three exit codes are told
 * apart: 0 for success, 1 for a run that could not read its data, 2 for wrong usage.
 */
#include "CommandLine.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace telvor;

namespace {

// John (I1) and Mary (I2) are the spouses of F1 and Ann (I3) is their child; links are given from
// both sides, HUSB, WIFE and CHIL in the family and FAMS or FAMC in the person, and the first test
// expects 0 errors and 0 warnings. Bob (I4) has no family link, which is what puts him under
// Unconnected Individuals in the outline. Changing a name or link here changes the expected rows
// below.
const QByteArray Family = "0 HEAD\n1 CHAR ASCII\n"
                          "0 @I1@ INDI\n1 NAME John /Jones/\n1 SEX M\n1 FAMS @F1@\n"
                          "0 @I2@ INDI\n1 NAME Mary /Smith/\n1 SEX F\n1 FAMS @F1@\n"
                          "0 @I3@ INDI\n1 NAME Ann /Jones/\n1 FAMC @F1@\n"
                          "0 @I4@ INDI\n1 NAME Bob /Baker/\n"
                          "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n0 TRLR\n";

struct Result {
    // Starts at a value that no test expects, so a run that never set it cannot pass for an exit
    // code of 0, 1 or 2.
    int code = -1;
    QString out;
    QString err;
};

// Puts the word "report" in front of args and captures what the command prints.
Result report(const QStringList &args)
{
    Result run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = cli::runCommandLine(QStringList{QStringLiteral("report")} + args, out, err);
    // The text has to be in run's strings before run is returned, because the streams are
    // destroyed only after that.
    out.flush();
    err.flush();
    return run;
}

// Splits at every line feed, so a file that ends with one gives an empty last element: "a\nb\n"
// becomes "a", "b", "". Expected lists and positions counted from the end must allow for it.
QStringList linesOf(const QString &path) { return QString::fromUtf8(test::readAll(path)).split(u'\n'); }

TEST(ReportCommand, WritesTheWholeReportAsTextOneParagraphALine)
{
    test::ScratchDir dir;
    const QString input = dir.write(QStringLiteral("f.ged"), Family);
    const QString out = dir.path() + QStringLiteral("/report.txt");
    // The key 1@I1@ is John's. The fixed --today makes the date line the same on every run.
    const Result run = report({QStringLiteral("--families"), QStringLiteral("1@I1@"), QStringLiteral("--today"),
                            QStringLiteral("5 MAR 2024"), QStringLiteral("-o"), out, input});
    // Stops here on failure, since the checks below need the written file; the command's own
    // messages are shown as the reason.
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, input + QStringLiteral(": 0 errors, 0 warnings\n"));
    const QByteArray bytes = test::readAll(out);
    ASSERT_FALSE(bytes.isEmpty());
    // The text is plain UTF-8: no byte order mark, line feeds without carriage returns on every
    // platform, and a line feed after the last line.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_TRUE(bytes.endsWith('\n'));
    const QStringList lines = linesOf(out);
    // The report opens with a blank line, the title, another blank line and the person it is for.
    EXPECT_EQ(lines.mid(0, 4), (QStringList{QString(), QStringLiteral("The Totalis Report"), QString(),
                                            QStringLiteral("for John Jones")}));
    EXPECT_TRUE(lines.contains(QStringLiteral("on Tue 5 Mar 2024"))) << bytes.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Family of John Jones  JON-1"))) << bytes.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Everyone Else"))) << bytes.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("1. Ann Jones"))) << bytes.toStdString();
    // The last element is the empty one after the final line feed, so size() - 4 is the third line
    // of text from the end.
    EXPECT_TRUE(lines[lines.size() - 4].startsWith(QStringLiteral("Report generated using Telvor "))) << bytes.toStdString();
    // Only the inputs, their logs and the report are left: the temporary file was renamed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("f.ged"), QStringLiteral("f.ged.log"), QStringLiteral("report.txt")}));
}

TEST(ReportCommand, OutlineListsEverySectionWithLevelIdAndLabel)
{
    test::ScratchDir dir;
    const QString input = dir.write(QStringLiteral("f.ged"), Family);
    const QString out = dir.path() + QStringLiteral("/outline.txt");
    const Result run = report({QStringLiteral("--format"), QStringLiteral("outline"), QStringLiteral("-o"), out, input});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Without families: Related Through Marriage is struck out and the last row is Everyone.
    EXPECT_EQ(linesOf(out), (QStringList{
                                QStringLiteral("0\t1\tH\tTop of Report"),
                                QStringLiteral("1\t1\tT\tTable of Contents"),
                                QStringLiteral("2\t1\t~TEVERY\tEveryone"),
                                QStringLiteral("3\t2\tT1@I1@\x1C" "1@F1@\tDescendants of John Jones and Mary Smith"),
                                QStringLiteral("4\t0\tI1@I1@\tJohn Jones and Mary Smith"),
                                QStringLiteral("5\t0\tI1@I2@\tMary Smith"),
                                QStringLiteral("6\t3\tI1@I3@\t1. Ann Jones"),
                                QStringLiteral("7\t2\t~TUNCON\tUnconnected Individuals"),
                                QStringLiteral("8\t3\tI1@I4@\tBob Baker"),
                                QStringLiteral("9\t1\t~HNAME\tIndex of Names"),
                                QStringLiteral("10\t2\tN+Baker\tBaker"),
                                QStringLiteral("11\t2\tN+Jones\tJones"),
                                QStringLiteral("12\t2\tN+Smith\tSmith"),
                                QStringLiteral("13\t1\t~HHEAD\tFile Information"),
                                QStringLiteral("14\t2\tHEAD!1\tF1 F.ged"),
                                QStringLiteral("15\t1\tB\tBottom of Report"),
                                QString(),
                            }));
}

TEST(ReportCommand, AnOrganizeFileGivesTheFilesAndFamilies)
{
    test::ScratchDir dir;
    const QString input = dir.write(QStringLiteral("f.ged"), Family);
    const QString organize = dir.path() + QStringLiteral("/set.tlv");
    QString ignored;
    // One stream serves for both output and errors, as just the exit code of this preparing step
    // matters.
    QTextStream out(&ignored);
    ASSERT_EQ(cli::runCommandLine({QStringLiteral("organize"), QStringLiteral("save"), QStringLiteral("--families"),
                                   QStringLiteral("1@I2@"), QStringLiteral("-o"), organize, input},
                                  out, out),
              0);
    const QString outline = dir.path() + QStringLiteral("/outline.txt");
    // Names neither an input nor --families, so both have to come from the organize file.
    const Result run = report({QStringLiteral("--organize"), organize, QStringLiteral("--format"), QStringLiteral("outline"),
                               QStringLiteral("-o"), outline});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Row 2, which is Everyone in a run without families, is now Mary's family, so the saved
    // choice was used.
    EXPECT_EQ(linesOf(outline).at(2), QStringLiteral("2\t1\tR1@I2@\tFamily of Mary Smith"));
    // Writing over the organize file is refused like writing over an input.
    EXPECT_EQ(report({QStringLiteral("--organize"), organize, QStringLiteral("-o"), organize}).code, 2);
}

TEST(ReportCommand, UsageErrorsWriteNothing)
{
    test::ScratchDir dir;
    const QString input = dir.write(QStringLiteral("f.ged"), Family);
    // An existing report at the output path lets each case show that a refused run leaves it
    // untouched, not just that no new file appears.
    const QString out = dir.write(QStringLiteral("old.txt"), "earlier report\n");
    // The message is a fragment to be found in the error text, not the whole of it, and the name
    // tells which case failed.
    struct Case {
        const char *name;
        QStringList args;
        const char *message;
    };
    // Each row has one mistake. "I1" fails because it lacks the form of a key, while 1@I9@ has the
    // form but names nobody in the file, so the two give different messages.
    const Case cases[] = {
        {"unknown key", {QStringLiteral("--families"), QStringLiteral("1@I9@"), QStringLiteral("-o"), out, input},
         "no person has the key '1@I9@'"},
        {"no key at all", {QStringLiteral("--families"), QStringLiteral("I1"), QStringLiteral("-o"), out, input},
         "'I1' is no person key"},
        {"output is an input", {QStringLiteral("-o"), input, input}, "is one of the inputs"},
        {"no output", {input}, "no output file"},
        {"unknown format", {QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("-o"), out, input},
         "--format takes txt, outline, html, rtf or docx"},
        {"bad order", {QStringLiteral("--order"), QStringLiteral("4"), QStringLiteral("-o"), out, input}, "--order"},
        {"bad date", {QStringLiteral("--today"), QStringLiteral("5 Mars 2024"), QStringLiteral("-o"), out, input},
         "--today"},
        {"unknown option", {QStringLiteral("--bogus"), QStringLiteral("-o"), out, input}, "bogus"},
    };
    // The checks do not end the loop, so one failing case does not hide the others.
    for (const Case &c : cases) {
        const Result run = report(c.args);
        EXPECT_EQ(run.code, 2) << c.name;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << c.name << ": " << run.err.toStdString();
        EXPECT_EQ(test::readAll(out), QByteArray("earlier report\n")) << c.name;
    }
    // The "output is an input" case named this file as its output; its contents must have
    // survived.
    EXPECT_EQ(test::readAll(input), Family);
    // An organize file that cannot be read ends the run before anything is written.
    const Result missing = report({QStringLiteral("--organize"), dir.path() + QStringLiteral("/missing.tlv"),
                                   QStringLiteral("-o"), out, input});
    // The arguments are well formed and just the file is missing, hence 1 and not the 2 of a usage
    // error.
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(test::readAll(out), QByteArray("earlier report\n"));
}

TEST(ReportCommand, WithoutValidDataTheReportSaysSoAndTheExitIsOne)
{
    test::ScratchDir dir;
    const QString input = dir.write(QStringLiteral("empty.ged"), "this is no GEDCOM file\n");
    const QString out = dir.path() + QStringLiteral("/report.txt");
    const Result run = report({QStringLiteral("-o"), out, input});
    // The exit code reports the failure although a report file is still written; its text is
    // checked next.
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(linesOf(out).contains(QStringLiteral("There were no valid input files to process.")))
        << test::readAll(out).toStdString();
}

TEST(ReportCommand, HelpIsGeneratedFromTheOptions)
{
    // Help needs neither an input nor an output file and goes to the normal output, not to the
    // error stream.
    const Result run = report({QStringLiteral("--help")});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Usage: telvor-cli report [options] FILE...")));
    for (const char *option : {"--format", "--all-tags", "--families", "--order", "--organize", "--today", "-o"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(option))) << option;
}

} // namespace
