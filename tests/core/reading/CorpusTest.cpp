#include "TestSupport.h"

#include "reading/InputReader.h"
#include "reading/ReaderTextTable.h"
#include "report/CustomTextTable.h"

#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace telvor;

namespace {

QStringList corpusFiles()
{
    QStringList files;
    const QString dir = test::corpusDir();
    if (dir.isEmpty())
        return files;
    QDirIterator it(dir, {QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Every real file reads to its end: a log beside a copy of it, the copy unchanged.
TEST(Corpus, EveryFileReadsWithoutHarm)
{
    const QStringList files = corpusFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "the shared corpus is not beside this checkout";
    CustomTextTable table;
    table.rebuild();
    ReaderTextTable readerTable(table);
    InputReader reader(readerTable);
    int inputNumber = 0;
    for (const QString &original : files) {
        test::ScratchDir dir;
        const QString copy = dir.copyIn(original);
        const QByteArray before = test::readAll(copy);
        InputSettings settings;
        settings.inputNumber = ++inputNumber;
        const InputReadResult result = reader.read(copy, settings);
        EXPECT_TRUE(result.opened) << original.toStdString();
        EXPECT_TRUE(result.logWritten) << original.toStdString();
        EXPECT_TRUE(QFileInfo::exists(copy + QStringLiteral(".log"))) << original.toStdString();
        EXPECT_FALSE(QFileInfo::exists(original + QStringLiteral(".log"))) << original.toStdString();
        EXPECT_EQ(test::readAll(copy), before) << original.toStdString();
        EXPECT_GT(result.lines, 0) << original.toStdString();
    }
}

} // namespace
