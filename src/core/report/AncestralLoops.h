#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Bad data can make a person his own ancestor. The search finds every such loop of parent links
// once, for the report's loops section, and marks the people in loops.
namespace telvor {

class Model;
class TextSource;
struct Indi;

// The states of Indi::FirstAncestralLoop during and after the search.
namespace LoopState {
inline constexpr int NotVisited = -1;
inline constexpr int OnPath = 2;
inline constexpr int Finished = 3;
inline constexpr int InLoop = 5; // finished and counted as one of the people in loops
} // namespace LoopState

class AncestralLoops {
public:
    // Searches every person of the model in key order, climbing parent links depth first from each
    // one not yet visited (every person's state must be NotVisited, as a cleared report leaves it).
    // keepGoing is asked every few thousand people; false ends the search early. Returns whether it
    // ran to the end.
    bool FindAncestralLoops(Model &model, const std::function<bool()> &keepGoing = {});

    bool isEmpty() const { return m_starts.empty(); }
    int loopCount() const { return int(m_starts.size()); }
    // Entries of all loops less one closing entry per loop: a person counts once per loop.
    qsizetype peopleInLoops() const { return qsizetype(m_entries.size()) - qsizetype(m_starts.size()); }
    int differentPeople() const { return m_differentPeople; }

    // Every loop in the order found, each as its people upward (each followed by one of its parents),
    // beginning and ending with the same person; starts() gives where each loop begins.
    const std::vector<Indi *> &entries() const { return m_entries; }
    const std::vector<qsizetype> &starts() const { return m_starts; }

    // The people of loop n (1 is the loop found last) from parent to child: the closing person,
    // his child, …, and the closing person again. Empty when there is no loop n.
    std::vector<Indi *> LoopPeople(int n) const;

private:
    std::vector<Indi *> m_entries;
    std::vector<qsizetype> m_starts;
    int m_differentPeople = 0;
};

// The loops section's summary: three count lines and, when data problems and this remark are
// shown, the remark (marker, text and "."), empty otherwise.
struct LoopSummaryText {
    QStringList lines;
    QString problemRemark;
};
LoopSummaryText LoopSummary(const AncestralLoops &loops, const TextSource &texts);

// One person line of a loop's listing: its number ("1. "), the person, the note on the person as
// the child of the line before ("  ***Born before parent*** "; empty when none) and the words that
// lead to the next line (" is a parent of", " who is a parent of"; empty on the last line).
struct LoopListingLine {
    QString number;
    Indi *person = nullptr;
    QString note;
    QString connector;
};
struct LoopListingText {
    QString heading; // "Loop 2:"
    std::vector<LoopListingLine> lines;
};
LoopListingText LoopListing(const AncestralLoops &loops, int n, const TextSource &texts);

} // namespace telvor
