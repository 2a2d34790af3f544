#include "report/FileWriteback.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace telvor;

// A saved file written through the writeback, in pieces of many sizes and past several runs that
// are handed to the disk on the way, holds every byte in order once committed.
TEST(FileWriteback, ASavedFileHoldsEveryByteInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/large.txt");
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    FileWriteback writeback(file);
    QByteArray expected;
    int size = 1;
    for (int piece = 0; expected.size() < (qsizetype(20) << 20); ++piece) {
        const QByteArray bytes(size, char('a' + piece % 26));
        ASSERT_TRUE(writeback.write(bytes.data(), bytes.size()));
        expected += bytes;
        size = size * 7 % 3000001 + 1; // from one byte to about three megabytes
    }
    ASSERT_TRUE(file.commit());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll() == expected);
}
