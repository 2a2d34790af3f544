/*
 * Tests the reordering of dated entries and the linked list operations that carry out such moves.
 * OrderByDateWithRestarts returns the new order as indexes into the entries and reports moves
 * through a callback; its result is compared with restartingWalk, a slow model that begins again
 * after every move. The model reports an entry each time it moves, so firstMoves reduces its list
 * before the two are compared. The list test walks the links in both directions after nearly every
 * change.
 */
#include "model/DateOrder.h"
#include "model/LinkLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace telvor;

namespace {

using Kind = DatedEntry::Kind;

// Both parts hold indexes into the original entries; a move pairs the moved entry with the one it
// was put before.
struct Outcome {
    std::vector<int> order;
    std::vector<std::pair<int, int>> moves;
};

// The walk as written: after every move, start again from the first entry.
Outcome restartingWalk(const std::vector<DatedEntry> &entries)
{
    Outcome outcome;
    for (int i = 0; i < int(entries.size()); ++i)
        outcome.order.push_back(i);
    bool again = true;
    while (again) {
        again = false;
        int last = -1; // position in order of the last Dated entry
        for (size_t p = 0; p < outcome.order.size(); ++p) {
            const DatedEntry &entry = entries[size_t(outcome.order[p])];
            if (entry.kind == Kind::Undated)
                continue;
            // Strictly less, so equal dates stay in place. A Fallback entry is compared and may be
            // moved, but it never becomes last.
            if (last >= 0 && entry.date < entries[size_t(outcome.order[size_t(last)])].date) {
                const int moved = outcome.order[p];
                outcome.moves.emplace_back(moved, outcome.order[size_t(last)]);
                // p is greater than last, so erasing at p leaves last valid and the entry lands
                // directly before the one it was compared with.
                outcome.order.erase(outcome.order.begin() + qsizetype(p));
                outcome.order.insert(outcome.order.begin() + last, moved);
                again = true;
                break;
            }
            if (entry.kind == Kind::Dated)
                last = int(p);
        }
    }
    return outcome;
}

Outcome resumingWalk(const std::vector<DatedEntry> &entries)
{
    Outcome outcome;
    outcome.order = OrderByDateWithRestarts(entries, [&](int moved, int earlier) { outcome.moves.emplace_back(moved, earlier); });
    return outcome;
}

// The restarting walk's moves, each entry's first one only.
std::vector<std::pair<int, int>> firstMoves(const std::vector<std::pair<int, int>> &moves)
{
    std::vector<std::pair<int, int>> first;
    std::vector<int> seen;
    for (const auto &move : moves) {
        // A later move of the same entry is skipped. With 1900, 1899, 1898 the model moves entry 2
        // before 0 and then before 1; only (2, 0) stays.
        if (std::find(seen.begin(), seen.end(), move.first) != seen.end())
            continue;
        seen.push_back(move.first);
        first.push_back(move);
    }
    return first;
}

TEST(DateOrder, ResumingGivesTheOrderOfRestartingWithOneReportPerMovedEntry)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        // Gives 0 to 11 entries, so the empty list is covered too.
        const int n = int(rng() % 12);
        std::vector<DatedEntry> entries(static_cast<size_t>(n));
        for (DatedEntry &entry : entries) {
            const unsigned kind = rng() % 4;
            // About half the entries become Dated and a quarter each Undated and Fallback.
            entry.kind = kind == 0 ? Kind::Undated : kind == 1 ? Kind::Fallback : Kind::Dated;
            if (entry.kind != Kind::Undated)
                entry.date = QString::number(1800 + rng() % 6); // few distinct dates: ties matter
        }
        const Outcome expected = restartingWalk(entries);
        const Outcome actual = resumingWalk(entries);
        ASSERT_EQ(actual.order, expected.order) << "round " << round;
        ASSERT_EQ(actual.moves, firstMoves(expected.moves)) << "round " << round;
    }
}

TEST(DateOrder, EqualDatesKeepTheirOrderAndUndatedEntriesStayBehindTheirPredecessor)
{
    std::vector<DatedEntry> entries{{Kind::Dated, QStringLiteral("1900")}, {Kind::Undated, {}},
                                    {Kind::Dated, QStringLiteral("1890")}, {Kind::Dated, QStringLiteral("1890")}};
    // Entry 2 goes before 0, then entry 3 goes before 0 as well and so stays behind 2. Undated
    // entry 1 is never moved itself.
    const Outcome outcome = resumingWalk(entries);
    EXPECT_EQ(outcome.order, (std::vector<int>{2, 3, 0, 1}));
    EXPECT_EQ(outcome.moves, (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}}));
}

TEST(DateOrder, ReverseOrderMovesEveryEntryOnce)
{
    std::vector<DatedEntry> entries;
    for (int i = 0; i < 5; ++i)
        entries.push_back({Kind::Dated, QString::number(1900 - i)});
    const Outcome outcome = resumingWalk(entries);
    EXPECT_EQ(outcome.order, (std::vector<int>{4, 3, 2, 1, 0}));
    // Each is first found out of order with the latest entry passed, the one of 1900.
    EXPECT_EQ(outcome.moves, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
}

TEST(LinkLists, MovesKeepBothDirectionsRight)
{
    // The list links these elements in place, so the vector must not grow while head is in use.
    std::vector<TIndiFam> links(5);
    TIndiFam *head = nullptr;
    for (TIndiFam &link : links)
        ChildList::append(head, &link);
    auto order = [&] {
        std::vector<int> positions;
        for (TIndiFam *link = head; link; link = link->NextIndiLink)
            positions.push_back(int(link - links.data()));
        // The way back from the last link gives the same order reversed.
        std::vector<int> back;
        // Stops at head without reading its back link, so the check does not depend on what that
        // link holds.
        for (TIndiFam *link = ChildList::last(head); link; link = link == head ? nullptr : link->PrevIndiLink)
            back.insert(back.begin(), int(link - links.data()));
        EXPECT_EQ(positions, back);
        return positions;
    };
    ChildList::moveToEnd(head, &links[0]);
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 4, 0}));
    ChildList::moveToEnd(head, &links[0]); // already last
    // The last argument is the link that moves: link 4 goes before link 1 and becomes the new
    // head.
    ChildList::moveBefore(head, &links[1], &links[4]);
    EXPECT_EQ(order(), (std::vector<int>{4, 1, 2, 3, 0}));
    ChildList::moveBefore(head, &links[3], &links[0]);
    EXPECT_EQ(order(), (std::vector<int>{4, 1, 2, 0, 3}));
    ChildList::remove(head, &links[3]);
    EXPECT_EQ(order(), (std::vector<int>{4, 1, 2, 0}));
    // The list afterwards holds exactly the given links in the given order; 4 and 1 drop out.
    ChildList::relink(head, {&links[2], &links[0]});
    EXPECT_EQ(order(), (std::vector<int>{2, 0}));
}

} // namespace
