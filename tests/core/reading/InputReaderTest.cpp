#include "ReaderFixtures.h"

#include "reading/InputReader.h"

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

} // namespace
