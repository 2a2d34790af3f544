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
// entry. report(moved, earlier) is called for each move with indices into entries, in the order
// the moves happen. Returns the final order as indices into entries.
//
// The walk is not repeated from the start: after a move it resumes where the repeated walk would
// first differ, so the cost is the length of the list plus the number of moves.
std::vector<int> OrderByDateWithRestarts(const std::vector<DatedEntry> &entries,
                                         const std::function<void(int moved, int earlier)> &report);

} // namespace telvor
