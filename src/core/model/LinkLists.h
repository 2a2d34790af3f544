#pragma once

#include "Records.h"

#include <vector>

namespace telvor {

// The four lists a person–family link sits in, as doubly linked lists: a family's Chil and Spou
// (chained by NextIndiLink / PrevIndiLink) and a person's FamC and FamS (NextFamLink / PrevFamLink).
// Readers only follow the Next pointers; these helpers keep the Prev pointers right, with the first
// link's Prev pointing at the last link so that appending needs no walk. Every change to the order
// of a list goes through here.
struct FamilySide {
    static TIndiFam *&next(TIndiFam *link) { return link->NextIndiLink; }
    static TIndiFam *&prev(TIndiFam *link) { return link->PrevIndiLink; }
};
struct PersonSide {
    static TIndiFam *&next(TIndiFam *link) { return link->NextFamLink; }
    static TIndiFam *&prev(TIndiFam *link) { return link->PrevFamLink; }
};

template <class Side>
struct LinkList {
    // The last link of the list headed by head, or nullptr for an empty list.
    static TIndiFam *last(TIndiFam *head) { return head ? Side::prev(head) : nullptr; }

    static void append(TIndiFam *&head, TIndiFam *link)
    {
        Side::next(link) = nullptr;
        if (!head) {
            head = link;
            Side::prev(link) = link;
            return;
        }
        TIndiFam *tail = Side::prev(head);
        Side::next(tail) = link;
        Side::prev(link) = tail;
        Side::prev(head) = link;
    }

    static void remove(TIndiFam *&head, TIndiFam *link)
    {
        TIndiFam *after = Side::next(link);
        if (link == head) {
            head = after;
            if (after)
                Side::prev(after) = Side::prev(link); // the last link stays the last
        } else {
            TIndiFam *before = Side::prev(link);
            Side::next(before) = after;
            if (after)
                Side::prev(after) = before;
            else
                Side::prev(head) = before; // link was the last
        }
        Side::next(link) = nullptr;
        Side::prev(link) = nullptr;
    }

    // Puts link (not in the list) just before position (in the list).
    static void insertBefore(TIndiFam *&head, TIndiFam *position, TIndiFam *link)
    {
        if (position == head) {
            Side::prev(link) = Side::prev(head);
            Side::next(link) = head;
            Side::prev(head) = link;
            head = link;
            return;
        }
        TIndiFam *before = Side::prev(position);
        Side::next(before) = link;
        Side::prev(link) = before;
        Side::next(link) = position;
        Side::prev(position) = link;
    }

    static void moveToEnd(TIndiFam *&head, TIndiFam *link)
    {
        if (Side::next(link) == nullptr)
            return; // already the last
        remove(head, link);
        append(head, link);
    }

    static void moveBefore(TIndiFam *&head, TIndiFam *position, TIndiFam *link)
    {
        if (link == position || Side::next(link) == position)
            return;
        remove(head, link);
        insertBefore(head, position, link);
    }

    static std::vector<TIndiFam *> toVector(TIndiFam *head)
    {
        std::vector<TIndiFam *> links;
        for (TIndiFam *link = head; link; link = Side::next(link))
            links.push_back(link);
        return links;
    }

    // Rebuilds the list in the given order (the same links).
    static void relink(TIndiFam *&head, const std::vector<TIndiFam *> &links)
    {
        head = nullptr;
        for (TIndiFam *link : links)
            append(head, link);
    }
};

using ChildList = LinkList<FamilySide>;    // a family's Chil
using SpouseList = LinkList<FamilySide>;   // a family's Spou
using ParentList = LinkList<PersonSide>;   // a person's FamC
using OwnFamilyList = LinkList<PersonSide>; // a person's FamS

} // namespace telvor
