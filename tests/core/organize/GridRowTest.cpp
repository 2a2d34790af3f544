/*
 * Checks how a list of grid rows moves, inserts, finds and extends its rows, and what it does with
 * indexes outside the list. The lists are built from a string, one single-cell row per letter, and
 * turned back into a string, so an order reads at a glance.
 */
#include "organize/GridRow.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace telvor;

namespace {

GridList lettered(const char *letters)
{
    GridList list;
    for (const char *c = letters; *c; ++c) {
        GridRow row(1);
        row.setCell(0, QString(QLatin1Char(*c)));
        list.append(row);
    }
    return list;
}

QString order(const GridList &list)
{
    QString out;
    for (const GridRow &row : list)
        out += row.cell(0);
    return out;
}

} // namespace

TEST(GridList, MovesInsertsAndRefusesBadIndexes)
{
    GridList list = lettered("abcd");
    // The target is the index after the row has been taken out: without "a" the list is "bcd", and
    // "a" put in at 2 gives "bcad".
    EXPECT_TRUE(list.move(0, 2));
    EXPECT_EQ(order(list), QStringLiteral("bcad"));
    EXPECT_TRUE(list.move(3, 0));
    EXPECT_EQ(order(list), QStringLiteral("dbca"));
    EXPECT_FALSE(list.move(0, 4));
    EXPECT_FALSE(list.move(-1, 0));
    // An index equal to the count appends; with five rows now in the list, 6 leaves a gap and is
    // refused with -1.
    EXPECT_EQ(list.insert(4, GridRow(1)), 4);
    EXPECT_EQ(list.insert(6, GridRow(1)), -1);
    EXPECT_FALSE(list.remove(5));
    EXPECT_EQ(list.cell(9, 0), QString());
    list.setCell(9, 0, QStringLiteral("x")); // ignored
    EXPECT_EQ(list.count(), 5);
}

TEST(GridList, LookForItemFindsHiddenRowsToo)
{
    GridList list = lettered("abcb");
    list[1].hidden = true;
    EXPECT_EQ(list.LookForItem(0, QStringLiteral("b")), 1);
    EXPECT_EQ(list.LookForItem(0, QStringLiteral("B")), -1);
    EXPECT_EQ(list.LookForItem(3, QString()), 0); // a missing cell reads as empty
}

TEST(GridRow, CellsGrowAndBoldIsPerCell)
{
    GridRow row;
    row.setCell(3, QStringLiteral("x"));
    EXPECT_EQ(row.cells.size(), 4);
    EXPECT_EQ(row.cell(3), QStringLiteral("x"));
    row.setBold(3, true);
    row.setBold(40, true); // beyond what the row can mark: ignored
    EXPECT_TRUE(row.isBold(3));
    EXPECT_FALSE(row.isBold(2));
    row.setBold(3, false);
    EXPECT_EQ(row.boldCells, 0u);
}
