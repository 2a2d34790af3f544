#include "CommandLine.h"
#include "BadRecordsInput.h"
#include "TestSupport.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace telvor;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

// The txt report of inputs, with the families of the given person first.
QStringList reportLines(const QList<QByteArray> &inputs, const char *head)
{
    test::ScratchDir dir;
    QStringList args{s("--families"), s(head), s("--today"), s("5 MAR 2024"), s("-o"), dir.path() + s("/r.txt")};
    for (int i = 0; i < inputs.size(); ++i)
        args << dir.write(QStringLiteral("in%1.ged").arg(i + 1), inputs[i]);
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int code = cli::runCommandLine(QStringList{s("report")} + args, outStream, errStream);
    errStream.flush();
    EXPECT_EQ(code, 0) << err.toStdString();
    return QString::fromUtf8(test::readAll(dir.path() + s("/r.txt"))).split(u'\n');
}

// The lines from the heading line up to (not including) the next line that is one of the stops.
QStringList sectionOf(const QStringList &lines, const QString &heading, const QStringList &stops)
{
    const qsizetype start = lines.lastIndexOf(heading);
    if (start < 0)
        return {};
    QStringList out;
    for (qsizetype i = start + 1; i < lines.size() && !stops.contains(lines[i]); ++i)
        out << lines[i];
    return out;
}

const QStringList Headings{s("Index of Names"), s("Note Details"), s("Place Details"), s("Repository Details"),
                           s("Source Details"), s("Undefined Records"), s("File Information")};

const QByteArray Sources = "0 HEAD\n1 CHAR ASCII\n"
                           "0 @I1@ INDI\n1 NAME Ann /Day/\n"
                           "1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC London, Ontario, Canada\n2 SOUR @S1@\n3 PAGE 3\n"
                           "1 DEAT\n2 PLAC London, England\n2 SOUR @S1@\n3 PAGE 12\n"
                           "1 RESI\n2 PLAC Paris, Ontario, Canada\n"
                           "1 NOTE @N1@\n1 NOTE @N2@\n1 SOUR @S9@\n1 SOUR @S2@\n1 FAMS @F1@\n"
                           "0 @I2@ INDI\n1 NAME Bo /Day/\n1 NAME Robert /day/\n1 NOTE @N2@\n1 FAMS @F1@\n"
                           "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n"
                           "0 @S1@ SOUR\n1 TITL Parish book\n1 REPO @R1@\n"
                           "0 @S2@ SOUR\n1 TITL Census\n"
                           "0 @R1@ REPO\n1 NAME Archive\n"
                           "0 @N1@ NOTE once\n0 @N2@ NOTE twice\n"
                           "0 TRLR\n";

} // namespace

TEST(RecordSectionsReport, RecordsAreListedByTypeWithWhatRefersToThem)
{
    const QStringList lines = reportLines({Sources, "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME Cy /Lone/\n0 TRLR\n"},
                                          "1@I1@");
    const QString all = lines.join(u'\n');
    // The name index: spellings that differ in case are two sections, one letter break before them.
    EXPECT_EQ(sectionOf(lines, s("Index of Names"), Headings).mid(0, 7),
              QStringList({QString(), s("Day"), s("    Ann Day (1900)    DAY-1"), s("    Bo Day    DAY-1"), s("day"),
                           s("    Robert day    DAY-1"), QString()}))
        << all.toStdString();
    // A note cited once is written where it is cited; cited twice it has a section.
    const QStringList notes = sectionOf(lines, s("Note Details"), Headings);
    EXPECT_EQ(notes.mid(0, 3), QStringList({QString(), s("N1  twice"), s("Person: ")})) << all.toStdString();
    EXPECT_TRUE(notes.filter(s("Ann Day DAY-1")).size() == 1 && notes.filter(s("Bo Day DAY-1")).size() == 1)
        << all.toStdString();
    // Places from the largest jurisdiction down, each under its name as written; names that repeat
    // in other countries stay with their own country.
    QStringList places;
    for (const QString &line : sectionOf(lines, s("Place Details"), Headings))
        if (line.contains(u',') && !line.contains(u':') && !line.contains(s("DAY-")))
            places << line;
    EXPECT_EQ(places, QStringList({s("London, Ontario, Canada"), s("Paris, Ontario, Canada"), s("London, England")}))
        << all.toStdString();
    // Sources by title; the detailed citations of one source are its sub-entries in key order, each
    // with its own referrers; the repository lists the source that cites it.
    const QStringList sources = sectionOf(lines, s("Source Details"), Headings);
    EXPECT_TRUE(sources.contains(s("S1  Census"))) << all.toStdString();
    EXPECT_TRUE(sources.contains(s("S2  Parish book"))) << all.toStdString();
    EXPECT_LT(sources.indexOf(s("S2-1  12")), sources.indexOf(s("S2-2  3")));
    EXPECT_TRUE(sources.contains(s("Birth: Mon 1 Jan 1900 in London, Ontario, Canada "))) << all.toStdString();
    EXPECT_TRUE(sectionOf(lines, s("Repository Details"), Headings).contains(s("Source: Parish\u00A0book S2")));
    EXPECT_TRUE(sectionOf(lines, s("Undefined Records"), Headings).contains(s("UNDEF1  Source:S9")));
    // One header section per input, with its summary lines left out.
    const QStringList files = sectionOf(lines, s("File Information"), Headings);
    EXPECT_TRUE(files.contains(s("F1  In1.ged"))) << all.toStdString();
    EXPECT_TRUE(files.contains(s("F2  In2.ged"))) << all.toStdString();
    EXPECT_FALSE(all.contains(s("*:")));
}

// Bad data stays visible: a pointer to nothing, a record that refers only to itself, places of forty
// jurisdictions and of none, a note of a mebibyte and a source cited a hundred thousand times.
TEST(RecordSectionsReport, BadDataWritesReadableSections)
{
    const QByteArray input = test::BadRecordsInput();
    QElapsedTimer timer;
    timer.start();
    const QStringList lines = reportLines({input}, "1@I1@");
    EXPECT_LT(timer.elapsed(), 60000);
    const QString all = lines.join(u'\n');
    EXPECT_TRUE(all.contains(s("UNDEF1  Note:N404"))) << all.left(4000).toStdString();
    // A hundred references are listed, the rest counted.
    EXPECT_TRUE(lines.contains(s(" ... and 99900 others."))) << all.left(4000).toStdString();
    // The place of forty jurisdictions is headed by its name as written.
    QStringList levels;
    for (int i = 40; i >= 1; --i)
        levels << QStringLiteral("Level %1").arg(i);
    EXPECT_TRUE(lines.contains(levels.join(s(", ")))) << all.left(4000).toStdString();
    // The note of a mebibyte is written whole in its own section.
    bool bigNote = false;
    for (const QString &line : lines)
        bigNote = bigNote || (line.startsWith(u'N') && line.contains(s("  xxx")) && line.size() > 1000000);
    EXPECT_TRUE(bigNote) << all.left(4000).toStdString();
    // The empty place has a section of its own.
    EXPECT_TRUE(lines.contains(s(","))) << all.left(4000).toStdString();
}
