#include "DateOrder.h"

#include <iterator>
#include <map>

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
    IndexList all;
    all.prev.resize(n);
    all.next.resize(n);
    for (int i = 0; i < n; ++i) {
        all.prev[i] = i - 1;
        all.next[i] = i + 1 < n ? i + 1 : -1;
    }
    all.head = n > 0 ? 0 : -1;

    // The walk reaches the entries in their first order: everything it passed is in order, so an
    // entry out of order travels back over exactly the passed Dated entries that sort after it and
    // comes to rest just before the first of them. The passed Dated entries, by date and then in
    // list order (which a multimap keeps for equal keys), find that place in logarithmic time.
    std::multimap<QString, int> passed;
    for (int current = 0; current < n; ++current) {
        const DatedEntry &entry = entries[current];
        if (entry.kind == DatedEntry::Kind::Undated)
            continue;
        const auto firstLater = passed.upper_bound(entry.date);
        if (firstLater != passed.end()) {
            // One report per entry moved, naming the entry it was found out of order with.
            if (report)
                report(current, std::prev(passed.end())->second);
            all.remove(current);
            all.insertBefore(firstLater->second, current);
        }
        if (entry.kind == DatedEntry::Kind::Dated)
            passed.emplace_hint(firstLater, entry.date, current);
    }

    std::vector<int> order;
    order.reserve(n);
    for (int i = all.head; i >= 0; i = all.next[i])
        order.push_back(i);
    return order;
}

} // namespace telvor
