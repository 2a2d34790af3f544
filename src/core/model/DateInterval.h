#pragma once

#include <QStringView>

#include <limits>

namespace telvor {

// The first and last calendar day a date value can mean, each as year·10000 + month·100 + day.
struct DayBounds {
    static constexpr int Unknown = std::numeric_limits<int>::max(); // 2147483647

    int low = Unknown;
    int high = Unknown;

    bool operator==(const DayBounds &) const = default;
};

// Day bounds of a stored date value. Only Gregorian (or unspecified) A.D. dates have bounds;
// phrases, refused values and other calendars give both bounds unknown. ABT and EST widen the date
// by one unit on either side, BEF and TO leave the low bound open, AFT and FROM the high one; a range
// takes its high bound from its second part.
DayBounds dateInterval(QStringView value);

} // namespace telvor
