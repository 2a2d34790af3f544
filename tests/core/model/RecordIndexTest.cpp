#include "model/RecordIndex.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

using namespace telvor;

namespace {

struct Item {
    QString key;
};
// Counts how often keys are read: the sort reads each waiting key once per eight units it looks at.
int keyReads = 0;
struct ItemKey {
    const QString &operator()(const Item &item) const
    {
        ++keyReads;
        return item.key;
    }
};

QStringList walk(RecordIndex<Item, ItemKey> &index)
{
    QStringList keys;
    for (index.First(); !index.AtEnd(); index.Next())
        keys << index.CurKey();
    return keys;
}

} // namespace

// Keys added in any order are walked in ordinal order, whatever they share: long beginnings, one
// key beginning another, NUL and high code units, the empty key.
TEST(RecordIndex, WalksInOrdinalOrderWhateverTheKeysShare)
{
    std::deque<Item> items;
    QStringList keys = {QString(), QStringLiteral("1@I1@"), QStringLiteral("1@I10@"), QStringLiteral("1@I2@"),
                        QStringLiteral("10@I1@"), QStringLiteral("A"), QString(QStringLiteral("A")) + QChar(0),
                        QString(QStringLiteral("A")) + QChar(0) + u'B', QString(QChar(0xFFFF)), QStringLiteral("\u00E9")};
    const QString longStart(40, u'x'); // beyond several eight-unit steps
    for (int i = 0; i < 300; ++i)
        keys << longStart + QString::number(i * 7919 % 1000);
    std::mt19937 random(7);
    std::shuffle(keys.begin(), keys.end(), random);

    RecordIndex<Item, ItemKey> index;
    for (int i = 0; i < keys.size(); ++i) {
        items.push_back({keys[i]});
        index.AddNew(&items.back());
        if (i == 100) { // part of them already in order before the rest arrive
            EXPECT_EQ(walk(index).size(), 101);
        }
    }
    QStringList expected = keys;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(walk(index), expected);
    EXPECT_EQ(index.Count(), keys.size());
    for (const QString &key : keys)
        ASSERT_EQ(index.Lookup(key)->key, key);
    EXPECT_EQ(index.Lookup(QStringLiteral("1@I3@")), nullptr);
}

// A record added during a walk is met when the walk reaches its place.
TEST(RecordIndex, RecordsAddedDuringAWalkJoinIt)
{
    std::deque<Item> items{{QStringLiteral("b")}, {QStringLiteral("d")}};
    RecordIndex<Item, ItemKey> index;
    index.AddNew(&items[0]);
    index.AddNew(&items[1]);
    QStringList seen;
    for (index.First(); !index.AtEnd(); index.Next()) {
        seen << index.CurKey();
        if (seen.size() == 1) {
            items.push_back({QStringLiteral("c")});
            index.AddNew(&items.back());
        }
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
}

// Positions walk independently of each other and of the index's cursor: two walks interleaved, a find
// in the middle of one, rows by number in either direction, and records added between walks.
TEST(RecordIndex, PositionsWalkIndependentlyAndByRowNumber)
{
    std::deque<Item> items;
    RecordIndex<Item, ItemKey> index;
    QStringList expected;
    for (int i = 0; i < 1000; ++i) { // many leaves
        items.push_back({QStringLiteral("1@I%1@").arg(i * 7 % 1000)});
        index.AddNew(&items.back());
        expected << items.back().key;
    }
    std::sort(expected.begin(), expected.end());

    index.Find(expected[500]);
    QStringList outer, inner;
    for (auto a = index.begin(); a != index.end(); ++a) {
        outer << a.key();
        if (outer.size() == 10)
            for (auto b = index.LowerBound(expected[990]); b != index.end(); ++b)
                inner << (*b)->key;
        ASSERT_NE(index.Find(QStringLiteral("1@I999@")), nullptr); // moves only the cursor
    }
    EXPECT_EQ(outer, expected);
    EXPECT_EQ(inner, expected.mid(990));
    EXPECT_EQ(index.CurKey(), QStringLiteral("1@I999@"));

    for (qsizetype row : {qsizetype(0), qsizetype(1), qsizetype(63), qsizetype(64), qsizetype(999), qsizetype(500),
                          qsizetype(2), qsizetype(998)})
        EXPECT_EQ(index.At(row).key(), expected[row]) << row;
    EXPECT_EQ(index.At(1000), index.end());
    EXPECT_EQ(index.At(-1), index.end());

    items.push_back({QStringLiteral("0")}); // sorts first: every row moves down by one
    index.AddNew(&items.back());
    EXPECT_EQ(index.At(0).key(), QStringLiteral("0"));
    EXPECT_EQ(index.At(999).key(), expected[998]);
    EXPECT_EQ(index.LowerBound(QStringLiteral("z")), index.end());
}

// Sorting the waiting records in by pieces gives the same order as sorting them in at the next walk,
// and lets the caller in between pieces, also around records already in order.
TEST(RecordIndex, SettlingInPiecesKeepsTheOrderAndLetsTheCallerIn)
{
    std::deque<Item> items;
    RecordIndex<Item, ItemKey> index;
    QStringList keys;
    for (int i = 0; i < 40000; ++i)
        keys << QStringLiteral("1@I%1@").arg(i * 7919 % 40000);
    const auto add = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            items.push_back({keys[i]});
            index.AddNew(&items.back());
        }
    };
    add(0, 1000);
    int pulses = 0;
    index.SettleInPieces([&] { ++pulses; });
    add(1000, keys.size());
    // No piece of the work reads more than a share of the keys before the caller gets in again.
    int mostReadsBetweenPulses = 0;
    keyReads = 0;
    index.SettleInPieces([&] {
        ++pulses;
        mostReadsBetweenPulses = std::max(mostReadsBetweenPulses, keyReads);
        keyReads = 0;
    });
    mostReadsBetweenPulses = std::max(mostReadsBetweenPulses, keyReads);
    EXPECT_GE(pulses, 4); // the second settle alone takes three pieces
    EXPECT_LT(mostReadsBetweenPulses, keys.size() / 2);
    QStringList expected = keys;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(walk(index), expected);
    index.SettleInPieces({}); // nothing waits: nothing to do, no caller needed
    EXPECT_EQ(index.Count(), keys.size());
}
