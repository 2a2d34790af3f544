#include "model/NaryTree.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <map>
#include <random>

using namespace telvor;

namespace {

struct Item {
    int id = 0;
};

QStringList walk(NaryTree<Item> &tree)
{
    QStringList keys;
    for (tree.First(); !tree.AtEnd(); tree.Next()) {
        EXPECT_NE(tree.CurDataLoc(), nullptr);
        keys << tree.CurKey();
    }
    EXPECT_EQ(tree.CurDataLoc(), nullptr);
    EXPECT_EQ(tree.CurKey(), QString());
    return keys;
}

// Compares every entry of the tree, in order, with a reference map.
void expectSame(NaryTree<Item> &tree, const std::map<QString, Item *> &expected)
{
    ASSERT_EQ(tree.Count(), qsizetype(expected.size()));
    auto it = expected.begin();
    for (tree.First(); !tree.AtEnd(); tree.Next(), ++it) {
        ASSERT_NE(it, expected.end());
        ASSERT_EQ(tree.CurKey(), it->first);
        ASSERT_EQ(tree.CurDataLoc(), it->second);
    }
    EXPECT_EQ(it, expected.end());
}

QString personKey(int input, int id)
{
    return QString::number(input) + QStringLiteral("@I") + QString::number(id) + u'@';
}

} // namespace

TEST(NaryTree, WalksKeysInOrdinalCodeUnitOrder)
{
    NaryTree<Item> tree;
    Item item;
    const QStringList keys = {QStringLiteral("2@I1@"),  QStringLiteral("1@I2@"), QStringLiteral("10@I1@"),
                              QStringLiteral("1@I10@"), QStringLiteral("1@I1@"), QStringLiteral("1@i1@"),
                              QString::fromUtf16(u"1@\uE000@"), QString::fromUtf16(u"1@\U00010000@")};
    for (const QString &key : keys)
        EXPECT_TRUE(tree.Add(key, &item));
    // Input 10 before input 1 and I10 before I1 ("0" < "@"), upper before lower case, and a
    // surrogate pair (D800…) before U+E000 although its code point is larger.
    const QStringList expected = {QStringLiteral("10@I1@"),  QStringLiteral("1@I10@"), QStringLiteral("1@I1@"),
                                  QStringLiteral("1@I2@"),   QStringLiteral("1@i1@"),
                                  QString::fromUtf16(u"1@\U00010000@"), QString::fromUtf16(u"1@\uE000@"),
                                  QStringLiteral("2@I1@")};
    EXPECT_EQ(walk(tree), expected);
}

TEST(NaryTree, KeysAreUniqueAndFindGivesTheirItems)
{
    NaryTree<Item> tree;
    Item first{1}, second{2};
    EXPECT_EQ(tree.Find(QStringLiteral("1@I1@")), nullptr);
    EXPECT_TRUE(tree.AtEnd());
    EXPECT_TRUE(tree.Add(QStringLiteral("1@I1@"), &first));
    EXPECT_FALSE(tree.Add(QStringLiteral("1@I1@"), &second));
    EXPECT_EQ(tree.Count(), 1);
    EXPECT_EQ(tree.Find(QStringLiteral("1@I1@")), &first);
    EXPECT_EQ(tree.CurKey(), QStringLiteral("1@I1@"));
    EXPECT_EQ(tree.Find(QStringLiteral("1@i1@")), nullptr);
    EXPECT_EQ(tree.Find(QString()), nullptr);

    tree.Clear();
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.Find(QStringLiteral("1@I1@")), nullptr);
    EXPECT_TRUE(tree.Add(QStringLiteral("1@I1@"), &second));
    EXPECT_EQ(tree.Find(QStringLiteral("1@I1@")), &second);
}

TEST(NaryTree, FailedFindAndSeekStopAtTheNextLargerKey)
{
    NaryTree<Item> tree;
    std::vector<Item> items(3000);
    for (int i = 0; i < 3000; ++i)
        tree.Add(QStringLiteral("k%1").arg(i * 2, 5, 10, QLatin1Char('0')), &items[i]);

    // Between keys, and just past the last key of a leaf, the cursor lands on the next key.
    for (int i = 0; i + 2 <= 5998; i += 2) {
        ASSERT_EQ(tree.Find(QStringLiteral("k%1").arg(i + 1, 5, 10, QLatin1Char('0'))), nullptr);
        ASSERT_EQ(tree.CurKey(), QStringLiteral("k%1").arg(i + 2, 5, 10, QLatin1Char('0')));
    }
    tree.Seek(QStringLiteral("k00100"));
    EXPECT_EQ(tree.CurDataLoc(), &items[50]);
    tree.Seek(QStringLiteral("k00101"));
    EXPECT_EQ(tree.CurDataLoc(), &items[51]);
    tree.Seek(QStringLiteral("a"));
    EXPECT_EQ(tree.CurDataLoc(), &items[0]);
    tree.Seek(QStringLiteral("z"));
    EXPECT_TRUE(tree.AtEnd());
    EXPECT_EQ(tree.Find(QStringLiteral("z")), nullptr);
    EXPECT_TRUE(tree.AtEnd());
}

TEST(NaryTree, LookupAndForEachLeaveTheCursorAlone)
{
    NaryTree<Item> tree;
    Item a{1}, b{2}, c{3};
    tree.Add(QStringLiteral("a"), &a);
    tree.Add(QStringLiteral("b"), &b);
    tree.Add(QStringLiteral("c"), &c);
    tree.First();
    EXPECT_EQ(tree.Lookup(QStringLiteral("c")), &c);
    EXPECT_EQ(tree.Lookup(QStringLiteral("bb")), nullptr);
    QStringList seen;
    tree.ForEach([&](const QString &key, Item *) { seen << key; });
    EXPECT_EQ(seen, QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(tree.CurDataLoc(), &a);
}

// Find-or-create as the model does it, in random order, with stale remembered searches in between:
// a remembered place may only serve the Add of the very key that failed, on an unchanged tree.
TEST(NaryTree, RememberedFailedSearchServesOnlyItsOwnKey)
{
    NaryTree<Item> tree;
    std::map<QString, Item *> expected;
    std::vector<Item> items(40000);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> ids(1, 30000);
    for (int i = 0; i < 40000; ++i) {
        const QString key = personKey(1 + int(random() % 12), ids(random));
        Item *item = &items[i];
        switch (random() % 3) {
        case 0: // find, then add the key that was not found
            if (!tree.Find(key)) {
                EXPECT_TRUE(tree.Add(key, item));
                expected.emplace(key, item);
            }
            break;
        case 1: { // a failed find of another key, then an add of this one
            const QString other = key + u'x';
            if (!tree.Find(other) && tree.Add(key, item))
                expected.emplace(key, item);
            break;
        }
        default: { // a failed find, another key added, then the first one
            const QString other = personKey(99, ids(random));
            if (!tree.Lookup(key)) {
                if (tree.Add(other, item))
                    expected.emplace(other, item);
                EXPECT_TRUE(tree.Add(key, &items[(i + 1) % 40000]));
                expected.emplace(key, &items[(i + 1) % 40000]);
            }
        }
        }
        ASSERT_EQ(tree.Count(), qsizetype(expected.size()));
    }
    expectSame(tree, expected);
    for (const auto &[key, item] : expected)
        ASSERT_EQ(tree.Find(key), item);
}

TEST(NaryTree, AscendingAndDescendingLoadsKeepOrder)
{
    for (bool ascending : {true, false}) {
        SCOPED_TRACE(ascending);
        NaryTree<Item> tree;
        std::map<QString, Item *> expected;
        std::vector<Item> items(20000);
        for (int i = 0; i < 20000; ++i) {
            const int n = ascending ? i : 19999 - i;
            const QString key = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
            ASSERT_TRUE(tree.Add(key, &items[n]));
            expected.emplace(key, &items[n]);
        }
        expectSame(tree, expected);
    }
}

// A walk may add keys: the cursor keeps its entry through leaf splits, keys added ahead are
// visited once, keys added behind are not.
TEST(NaryTree, WalkSurvivesAddsAroundTheCursor)
{
    NaryTree<Item> tree;
    std::vector<Item> items(50000);
    int used = 0;
    for (int i = 0; i < 2000; ++i)
        tree.Add(QStringLiteral("m%1").arg((i + 1) * 10, 6, 10, QLatin1Char('0')), &items[used++]);

    QStringList visited;
    for (tree.First(); !tree.AtEnd(); tree.Next()) {
        const QString key = tree.CurKey();
        visited << key;
        if (key.endsWith(u'+'))
            continue;
        const int n = key.mid(1).toInt();
        // Behind the cursor, and ahead of it (inside the same stretch of keys and beyond).
        tree.Add(QStringLiteral("m%1").arg(n - 3, 6, 10, QLatin1Char('0')), &items[used++]);
        tree.Add(QStringLiteral("m%1").arg(n + 5, 6, 10, QLatin1Char('0')) + u'+', &items[used++]);
        ASSERT_EQ(tree.CurKey(), key);
    }
    EXPECT_EQ(tree.Count(), 2000 + 2 * 2000);
    QStringList sorted = visited;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(visited, sorted);
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Every original key and every "+" key, none of the keys added behind the cursor.
    EXPECT_EQ(visited.size(), 4000);
    EXPECT_EQ(walk(tree).size(), 6000);
}

// Runs in either direction and scattered keys split leaves in different places; the cursor must
// stay on its entry through all of them.
TEST(NaryTree, CursorKeepsItsEntryThroughEverySplit)
{
    NaryTree<Item> tree;
    std::map<QString, Item *> expected;
    std::vector<Item> items(30000);
    int used = 0;
    auto add = [&](const QString &key) {
        if (tree.Add(key, &items[used]))
            expected.emplace(key, &items[used]);
        ++used;
    };
    for (int i = 0; i < 1000; ++i)
        add(QStringLiteral("k%1").arg(i * 100, 6, 10, QLatin1Char('0')));
    std::mt19937 random(3);
    for (int round = 0; round < 40; ++round) {
        // The cursor sits in the middle of where the keys go.
        const int base = int(random() % 99000);
        tree.Seek(QStringLiteral("k%1").arg(base + 120, 6, 10, QLatin1Char('0')));
        ASSERT_FALSE(tree.AtEnd());
        const QString anchor = tree.CurKey();
        for (int i = 0; i < 240; ++i) {
            int n;
            switch (round % 3) {
            case 0: n = base + i; break;       // ascending run
            case 1: n = base + 240 - i; break; // descending run
            default: n = int(random() % 100000);
            }
            add(QStringLiteral("k%1").arg(n, 6, 10, QLatin1Char('0')) + u'x');
            ASSERT_EQ(tree.CurKey(), anchor);
        }
    }
    expectSame(tree, expected);
}
