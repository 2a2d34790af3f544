#pragma once

#include <QString>

// The order of place records: a place name lists its jurisdictions from the smallest to the
// largest ("Main Street 12, Toronto, Ontario, Canada"), and places are listed from the largest down.
namespace telvor {

// The jurisdictions in reverse order, joined by ", ", each without the spaces around its commas;
// an empty jurisdiction stays empty. A name in angle brackets keeps them around the reversed text.
QString ReversedPlace(const QString &name);

// A key under which place names sort from the largest jurisdiction down: each jurisdiction of the
// reversed name, with a leading house number moved to its end, as a NaturalKey (so numbers sort by
// value and a leading "THE " does not decide), the parts joined by ",".
QString PlaceSortKey(const QString &name);

} // namespace telvor
