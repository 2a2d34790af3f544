#include "DateOrder.h"

namespace telvor {

namespace {

// Index-linked list over 0 … n-1, doubly linked, with a head.
struct IndexList {
    std::vector<int> prev;
    std::vector<int> next;
    int head = -1;

    void remove(int i)
    {
        if (prev[i] >= 0)
            next[prev[i]] = next[i];
        else
            head = next[i];
        if (next[i] >= 0)
            prev[next[i]] = prev[i];
        prev[i] = next[i] = -1;
    }
    void insertBefore(int position, int i)
    {
        prev[i] = prev[position];
        next[i] = position;
        if (prev[position] >= 0)
            next[prev[position]] = i;
        else
            head = i;
        prev[position] = i;
    }
};

} // namespace

std::vector<int> OrderByDateWithRestarts(const std::vector<DatedEntry> &entries,
                                         const std::function<void(int moved, int earlier)> &report)
{
    const int n = int(entries.size());
    // The whole list, and the chain of its Dated entries in list order: the last Dated entry before
    // any position is then one step away.
    IndexList all;
    IndexList dated;
    all.prev.resize(n);
    all.next.resize(n);
    dated.prev.assign(n, -1);
    dated.next.assign(n, -1);
    int lastDated = -1;
    for (int i = 0; i < n; ++i) {
        all.prev[i] = i - 1;
        all.next[i] = i + 1 < n ? i + 1 : -1;
        if (entries[i].kind == DatedEntry::Kind::Dated) {
            dated.prev[i] = lastDated;
            if (lastDated >= 0)
                dated.next[lastDated] = i;
            else
                dated.head = i;
            lastDated = i;
        }
    }
    all.head = n > 0 ? 0 : -1;

    // A walk from the start passes every entry before the first move without a change, and after a
    // move of entry e before entry l it reaches e again with the Dated entry before l as its last
    // one: that is where it resumes.
    int current = all.head;
    int last = -1; // the last Dated entry passed
    while (current >= 0) {
        const DatedEntry &entry = entries[current];
        if (entry.kind == DatedEntry::Kind::Undated) {
            current = all.next[current];
            continue;
        }
        if (last >= 0 && entry.date < entries[last].date) {
            if (report)
                report(current, last);
            all.remove(current);
            all.insertBefore(last, current);
            const int before = dated.prev[last];
            if (entry.kind == DatedEntry::Kind::Dated) {
                dated.remove(current);
                dated.insertBefore(last, current);
            }
            last = before;
            continue; // the same entry, at its new place
        }
        if (entry.kind == DatedEntry::Kind::Dated)
            last = current;
        current = all.next[current];
    }

    std::vector<int> order;
    order.reserve(n);
    for (int i = all.head; i >= 0; i = all.next[i])
        order.push_back(i);
    return order;
}

} // namespace telvor
