#include "ReaderFixtures.h"

#include "BuildFixtures.h"

#include "model/Model.h"
#include "reading/InputReader.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace telvor;
using namespace telvor::test;

namespace {

struct InputRun {
    LoadTables tables;
    RecordingSink sink;
    InputReadResult result;
    QString log;
};

// The bytes read from a file into the model, as the first input of a load.
InputReadResult readIntoModel(const QByteArray &bytes, Model &model)
{
    ScratchDir dir;
    const QString path = dir.write(QStringLiteral("input.ged"), bytes);
    LoadTables tables;
    model.InitModel();
    InputReader reader(tables.reader);
    reader.setModel(&model);
    return reader.read(path, InputSettings());
}

void readFile(InputRun &run, const QByteArray &bytes)
{
    ScratchDir dir;
    const QString path = dir.write(QStringLiteral("input.ged"), bytes);
    InputReader reader(run.tables.reader, &run.sink);
    run.result = reader.read(path, InputSettings());
    run.log = QString::fromUtf8(readAll(path + QStringLiteral(".log")));
}

TEST(InputReader, ValuesAreConvertedInTheDeclaredCharacterSet)
{
    struct Case {
        QByteArray bytes;
        QString name;
        const char *message;
    };
    const Case cases[] = {
        // ANSEL writes the accent before its letter.
        {"0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Ren\xE2" "e /X/\n0 TRLR\n",
         QStringLiteral("Rene") + QChar(0x301) + QStringLiteral(" /X/"), ""},
        // UTF-8 without its mark is read as 8-bit text first, then converted.
        {"0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ren\xC3\xA9 /X/\n0 TRLR\n", QStringLiteral("René /X/"),
         "The character set is UTF-8, but the file Byte Order Mark is missing."},
        {"\xEF\xBB\xBF" "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ren\xC3\xA9 /X/\n0 TRLR\n",
         QStringLiteral("René /X/"), ""},
        // Without a CHAR line the text stays as the code page read it.
        {"0 HEAD\n0 @I1@ INDI\n1 NAME Ren\xE9 /X/\n0 TRLR\n", QStringLiteral("René /X/"),
         "The character set is not specified in the header. The file does not have a Byte Order Mark."},
    };
    for (const Case &c : cases) {
        InputRun run;
        readFile(run, c.bytes);
        EXPECT_TRUE(run.result.hadRecord);
        ASSERT_NE(run.sink.find(QStringLiteral("NAME")), nullptr);
        EXPECT_EQ(run.sink.find(QStringLiteral("NAME"))->value, c.name) << c.bytes.toStdString();
        if (*c.message)
            EXPECT_TRUE(run.log.contains(QString::fromUtf8(c.message))) << run.log.toStdString();
        else
            EXPECT_TRUE(run.log.contains(QStringLiteral("No problems to report."))) << run.log.toStdString();
    }
}

TEST(InputReader, LogHeaderNamesTheFile)
{
    InputRun run;
    readFile(run, "\xEF\xBB\xBF" "0 HEAD\n1 SOUR PAF 5.2\n1 GEDC\n2 VERS 5.5\n1 CHAR UTF-8\n0 TRLR\n");
    EXPECT_TRUE(run.log.contains(QStringLiteral("\nFile type: GEDCOM 5.5.1 (Not 5.5)\n"))) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("\nFile Byte Order Mark: EF BB BF (UTF-8)\n")));
    EXPECT_TRUE(run.log.contains(QStringLiteral("\nCharacter Set Specified: UTF-8\n")));
    EXPECT_TRUE(run.log.contains(QStringLiteral("\nListing of Input Messages\n")));
}

TEST(InputReader, EchoedLinesAreConvertedToo)
{
    InputRun run;
    readFile(run, "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 name Ren\xE2" "e\n0 TRLR\n");
    EXPECT_TRUE(run.log.contains(QStringLiteral("4:  1 name Rene") + QChar(0x301) + u'\n')) << run.log.toStdString();
}

TEST(InputReader, AFileThatCannotBeReadIsReportedNotThrown)
{
    LoadTables tables;
    InputReader reader(tables.reader);
    const InputReadResult result = reader.read(QStringLiteral("/nonexistent/folder/x.ged"), InputSettings());
    EXPECT_FALSE(result.opened);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(result.logWritten);
}

TEST(InputReader, BuildsTheModelAndLogsTheChecksAfterReading)
{
    ScratchDir dir;
    const QString first = dir.write(QStringLiteral("first.ged"),
                                    "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMC @F1@\n0 TRLR\n");
    const QString second = dir.write(QStringLiteral("second.ged"), "0 HEAD\n1 CHAR ASCII\n0 @I4@ INDI\n0 TRLR\n");
    LoadTables tables;
    RecordingSink sink;
    Model model;
    model.InitModel();
    InputReader reader(tables.reader, &sink);
    reader.setModel(&model, [](const Indi &) { return QStringLiteral("Nobody /Known/"); });
    InputSettings settings;
    const InputReadResult one = reader.read(first, settings);
    settings.inputNumber = 2;
    const InputReadResult two = reader.read(second, settings);

    EXPECT_EQ(one.firstPersonKey, u"1@I1@");
    EXPECT_EQ(two.firstPersonKey, u"2@I4@");
    ASSERT_NE(model.FindPerson(QStringLiteral("1@I1@")), nullptr);
    EXPECT_EQ(model.FindPerson(QStringLiteral("2@I4@"))->GedcomNames, u"Nobody /Known/");
    EXPECT_EQ(model.StructureTree.Lookup(QStringLiteral("HEAD!2"))->SText, u"Second.ged");
    EXPECT_FALSE(sink.lines.isEmpty()); // the caller's sink still sees the lines
    // A message after reading echoes its subject in place of a line.
    const QString log = QString::fromUtf8(readAll(first + QStringLiteral(".log")));
    EXPECT_TRUE(log.contains(QStringLiteral("\nFAM @F1@\n** Error: This record is referred to, but the record has not been "
                                            "defined. Telvor will generate the record. (#1)\n")))
        << log.toStdString();
    EXPECT_EQ(one.errors, 1);
}

} // namespace

namespace {

TEST(InputReader, HeaderRecordSummarisesTheLog)
{
    ScratchDir dir;
    const QString path = dir.write(QStringLiteral("s.ged"), "0 HEAD\n1 SOUR FTM\n1 CHAR ASCII\n0 @I1@ INDI\n1 name A /B/\n"
                                                            "0 @S1@ SOUR\n0 TRLR\n");
    LoadTables tables;
    Model model;
    model.InitModel();
    InputReader reader(tables.reader);
    reader.setModel(&model);
    InputSettings settings;
    settings.inputNumber = 3;
    reader.read(path, settings);
    const Structure0 *header = model.FindOrCreateStructure(QStringLiteral("HEAD!3"));
    QStringList lines;
    for (const TEventLines &event : header->EventLines)
        if (event.SDate == u"z")
            lines << event.Lines;
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("1 ~TPATH ") + QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(lines[2], QStringLiteral("1 ~TSIZE 7 lines, 75 bytes"));
    EXPECT_EQ(lines[3], QStringLiteral("1 ~TCOU 1 INDI (People), 0 FAM (Families), 1 SOUR (Sources), 0 REPO (Repositories)"));
    EXPECT_TRUE(lines[5].contains(QStringLiteral("incorrectly by appending 1 space")));
    EXPECT_TRUE(lines.contains(QStringLiteral("1 * Total number of Errors:  1")));
    EXPECT_EQ(lines.last(), QStringLiteral("1 FILE ") + QFileInfo(path).absoluteFilePath() + QStringLiteral(".log"));
}

} // namespace

// A file is decoded a mebibyte at a time while it is read. Where a piece ends inside a line break
// pair, between a line and its continuation, or inside a character, the file reads exactly as the
// same text read whole.
TEST(InputReader, DecodingInPiecesReadsLikeTheWholeText)
{
    const qsizetype piece = qsizetype(1) << 20;
    QByteArray bytes = "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME Ann /Smith/\r\n";
    // Note lines up to `end` bytes; the last one is as long as what is left ("1 NOTE " + x's + tail).
    const auto fillTo = [&](qsizetype end, const QByteArray &tail) {
        while (end - bytes.size() > 400)
            bytes += "1 NOTE " + QByteArray(200, 'n') + "\r\n";
        bytes += "1 NOTE " + QByteArray(end - bytes.size() - 7 - tail.size(), 'x') + tail;
    };
    fillTo(piece + 1, "\r\n");                   // CR ends the first piece, LF begins the second
    fillTo(2 * piece, "start\r\n");              // the continuation begins the third piece
    bytes += "2 CONC end\r\n";
    fillTo(3 * piece + 3, "\xC3\xA9\r\n");          // the piece ends between the two bytes of "é"
    bytes += "0 TRLR\r\n";
    ASSERT_EQ(bytes.mid(piece - 1, 2), QByteArray("\r\n"));
    ASSERT_EQ(bytes.mid(3 * piece - 1, 2), QByteArray("\xC3\xA9"));

    Model pieces;
    const InputReadResult read = readIntoModel(bytes, pieces);

    ModelLoad whole;
    const LineReaderResult wholeRead = whole.read(QString::fromUtf8(bytes));
    EXPECT_EQ(read.lines, wholeRead.lines);
    const EventList &expected = whole.person("1@I1@")->EventLines;
    const EventList &events = pieces.FindPerson(QStringLiteral("1@I1@"))->EventLines;
    ASSERT_EQ(events.size(), expected.size());
    for (qsizetype i = 0; i < events.size(); ++i)
        ASSERT_EQ(events[i].Lines, expected[i].Lines) << i;
    bool joined = false, accented = false;
    for (const TEventLines &event : events) {
        joined = joined || event.Lines.view().endsWith(u"startend");
        accented = accented || event.Lines.view().endsWith(u"x\u00E9");
    }
    EXPECT_TRUE(joined);
    EXPECT_TRUE(accented);
}

// A file large enough that the pages of text already read are moved ahead for the text still to be
// decoded: every line still reads as written, up to the last.
TEST(InputReader, ALargeFileReadsWholeWhileItsPagesAreReused)
{
    QByteArray bytes = "0 HEAD\n1 CHAR ASCII\n";
    const int records = 360000; // some 36 MB, twice that as text
    bytes.reserve(records * 101 + 100);
    for (int i = 0; i < records; ++i) {
        const QByteArray id = QByteArray::number(i);
        bytes += "0 @N" + id + "@ NOTE " + QByteArray(80 - id.size(), char('a' + i % 26)) + id + "\n";
    }
    bytes += "0 TRLR\n";
    Model model;
    const InputReadResult read = readIntoModel(bytes, model);
    EXPECT_EQ(read.lines, records + 3);
    for (const int i : {0, records / 2, records - 1}) {
        const QString id = QString::number(i);
        const Structure0 *note = model.StructureTree.Lookup(QStringLiteral("NOTE!1@N") + id + u'@');
        ASSERT_NE(note, nullptr) << i;
        EXPECT_EQ(note->OptValue, QString(80 - id.size(), QChar(u'a' + i % 26)) + id);
    }
}
