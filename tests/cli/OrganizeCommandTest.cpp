/*
 * Tests organize files from both sides: the check command loading them, or a language file, and
 * "organize save" writing them. The inputs with 150 blank lines make the message cap visible,
 * since a log lists 101 such lines with the cap and 151 without it, the summary included. The save
 * test closes the circle by giving the written file back to check, and the last test covers what
 * is refused.
 */
#include "CliRun.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace telvor;

namespace {

// Decodes as UTF-8, which the Greek and accented literals below need.
QString s(const char *text) { return QString::fromUtf8(text); }

using test::CliRun;
using test::runCli;

QString textOf(const QString &path) { return QString::fromUtf8(test::readAll(path)); }

// 150 blank lines: more messages of one kind than a capped log lists.
QByteArray blankLinesFile(const char *person)
{
    // The QByteArray around person is needed, as + cannot join two plain char pointers.
    QByteArray text = "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME " + QByteArray(person) + "\n";
    for (int i = 0; i < 150; ++i)
        text += "\n";
    return text + "0 TRLR\n";
}

// Its rows (one without a folder: found beside the organize file; one unchecked) and the message cap
// switched off take effect; files named on the command line come after.
TEST(OrganizeCommand, CheckLoadsTheOrganizeFileFirst)
{
    test::ScratchDir dir;
    const QString first = dir.write(s("first.ged"), blankLinesFile("Ann /Baker/"));
    const QString skipped = dir.write(s("skipped.ged"), blankLinesFile("Bob /Baker/"));
    const QString added = dir.write(s("added.ged"), blankLinesFile("Cy /Baker/"));
    const QString organize = dir.write(
        s("set.tlv"), "[GEDCOM Files]\r\nFile1=first.ged\r\nID1=FIR\r\n"
                      "File2=skipped.ged\r\nPath2=" + dir.path().toUtf8() + "/\r\nChecked2=false\r\n"
                      "[ReportOptions]\r\nName1=~XLOGMAX\r\nPrint1=false\r\n");
    const CliRun run = runCli({s("check"), s("--organize"), organize, added});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, first + s(": 150 errors, 0 warnings\n") + added + s(": 150 errors, 0 warnings\n"));
    // An unchecked row is not loaded at all, so it gets no log either.
    EXPECT_FALSE(QFile::exists(skipped + s(".log")));
    const QString log = textOf(first + s(".log"));
    EXPECT_EQ(log.count(s("** Error: There should be no blank lines.")), 150 + 1); // every one listed, + the summary
    EXPECT_TRUE(log.contains(s("All messages have been listed.")));
    // The organize file has a log of its own, which names the input by the full path that was
    // worked out for it.
    EXPECT_TRUE(textOf(organize + s(".log")).contains(s("Input file 1: ") + first));
}

// The language file has the same ~XLOGMAX flag that lifts the cap when it comes from an organize
// file. Here the flag must be ignored, so the log still stops at 100 messages, while the blank
// line text is replaced in the list and in the summary.
TEST(OrganizeCommand, ALanguageFileChangesMessageTextsButNotPrintFlags)
{
    test::ScratchDir dir;
    const QString file = dir.write(s("f.ged"), blankLinesFile("Ann /Baker/"));
    const QString language = dir.write(s("lang.tlv"), "\xEF\xBB\xBF[ReportOptions]\r\nName1=~MBLANK\r\n"
                                                      "Text1=Ligne vide à ignorer.\r\nName2=~XLOGMAX\r\nText2=x\r\n"
                                                      "Print2=false\r\n");
    ASSERT_EQ(runCli({s("check"), s("--language"), language, file}).code, 0);
    const QString log = textOf(file + s(".log"));
    EXPECT_EQ(log.count(s("** Ligne vide à ignorer.")), 100 + 1) << log.toStdString();
}

TEST(OrganizeCommand, SaveWritesTheStateThatCheckReadsBack)
{
    test::ScratchDir dir;
    // The literal is split after the byte order mark because \xBF followed by 0 would be read as
    // one longer hex escape.
    const QString a = dir.write(s("smith.ged"), "\xEF\xBB\xBF" "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Γιάννης /Σμιθ/\n0 TRLR\n");
    const QString b = dir.write(s("jones.ged"), "0 HEAD\n1 CHAR ASCII\n0 @I4@ INDI\n1 NAME Ann /Jones/\n0 TRLR\n");
    const QString target = dir.path() + s("/out.tlv");
    // A person is named by input number and record id, so 2@I4@ is Ann Jones in the second file.
    // She comes first in --families and must become Family1, although her file stays File2.
    const CliRun saved = runCli({s("organize"), s("save"), s("--families"), s("2@I4@,1@I1@"), s("--order"), s("1"),
                                 s("-o"), target, a, b});
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    const QString text = textOf(target);
    // The line end is part of the match, so that ID1=SMI would not be satisfied by ID1=SMITH. SMI
    // and JON match the first three letters of the file names, in capitals.
    for (const char *line : {"File1=smith.ged", "ID1=SMI", "File2=jones.ged", "ID2=JON", "Family1=Ann Jones",
                             "IndiID1=2@I4@", "ID1=Jon", "Family2=Γιάννης Σμιθ", "IndiID2=1@I1@", "GEDCOM2=SMI",
                             "WithinFamilies=1"})
        EXPECT_TRUE(text.contains(s(line) + s("\r\n"))) << line << "\n" << text.toStdString();

    // No inputs are named here, so both must come from the saved file. They load in file order,
    // not in the order of the families.
    const CliRun checked = runCli({s("check"), s("--organize"), target});
    EXPECT_EQ(checked.code, 0) << checked.err.toStdString();
    EXPECT_EQ(checked.out, a + s(": 0 errors, 0 warnings\n") + b + s(": 0 errors, 0 warnings\n"));
}

TEST(OrganizeCommand, RefusalsAndTheirExitCodes)
{
    test::ScratchDir dir;
    const QString a = dir.write(s("a.ged"), "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME A /B/\n0 TRLR\n");
    // The length is given because the bytes include a zero, at which the array would otherwise
    // end.
    const QString junk = dir.write(s("junk.tlv"), QByteArray("\x01\x02\x03\x00\xFF garbage", 12));
    const QString out = dir.path() + s("/o.tlv");
    struct Case {
        QStringList args;
        int code;
        const char *says;
    };
    // 1 stands for a file that cannot be used, 2 for a command line that cannot be carried out,
    // which includes a person that no input contains. The last field is a fragment expected in the
    // error text.
    const Case cases[] = {
        {{s("check"), s("--organize"), dir.path() + s("/missing.tlv")}, 1, "missing.tlv cannot be opened"},
        {{s("check"), s("--organize"), junk, a}, 1, "junk.tlv is not a text file"},
        {{s("check"), s("--language"), junk, a}, 1, "junk.tlv is not a text file"},
        {{s("organize"), s("save"), a}, 2, "-o F.tlv"},
        {{s("organize"), s("save"), s("-o"), out}, 2, "no input files"},
        {{s("organize"), s("save"), s("--order"), s("4"), s("-o"), out, a}, 2, "--order takes"},
        {{s("organize"), s("save"), s("--families"), s("1@I9@"), s("-o"), out, a}, 2, "no person 1@I9@"},
        {{s("organize"), s("remove")}, 2, "unknown command"},
        {{s("organize")}, 2, "organize save"},
    };
    for (const Case &c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.code, c.code) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(s(c.says))) << run.err.toStdString();
    }
    // Three of the refused saves named this path; none may leave a file behind.
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(runCli({s("organize"), s("save"), s("--help")}).code, 0);
}

} // namespace
