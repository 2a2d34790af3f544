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
struct ItemKey {
    const QString &operator()(const Item &item) const { return item.key; }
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
        if (i == 100) // part of them already in order before the rest arrive
            EXPECT_EQ(walk(index).size(), 101);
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
