#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace telvor {

// One entry of a list put into date order by the checks after reading (a person's own families, a
// family's children).
struct DatedEntry {
    enum class Kind {
        Undated,  // takes no part
        Dated,    // its date orders it, and later entries are compared with it
        Fallback, // its date (a spouse's death) only moves it before a later-dated entry
    };
    Kind kind = Kind::Undated;
    QString date; // a usable date value: compared as plain strings
};

// Orders entries the way a walk does that keeps the last Dated entry it passed and, on meeting an
// entry that sorts before it, moves that entry just before it and starts again from the first
// entry. Returns the final order as indices into entries.
//
// The walk is not repeated: each entry finds its place among those passed in logarithmic time, so
// a family listed in reverse birth order costs n log n, not n². For the same reason an entry that
// travels back over several others is reported once, not once per step: report(moved, earlier) is
// called for each entry that moves, with the entry it was first found out of order with.
std::vector<int> OrderByDateWithRestarts(const std::vector<DatedEntry> &entries,
                                         const std::function<void(int moved, int earlier)> &report);

} // namespace telvor
