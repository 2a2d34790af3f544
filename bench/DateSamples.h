#pragma once

#include <QString>
#include <QStringList>

#include <random>

namespace telvor::bench {

// One DATE value as people really write them: mostly plain dates, years and months, then
// qualified dates, ranges, phrases, dual years, B.C., other calendars, long and foreign month
// names, tolerated prefixes and typos, and a share of values that cannot be used as dates.
QString realWorldDate(std::mt19937_64 &rng);

// `count` such values from a fixed seed, so that runs compare.
QStringList realWorldDateSamples(int count, quint64 seed);

} // namespace telvor::bench
