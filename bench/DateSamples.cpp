/*
 * Produces random date texts in fixed proportions, from well-formed dates to text that holds no
 * date. One draw from 0 to 999 chooses the form, and small helpers then draw its day, month, year
 * or words. The helpers share the caller's random engine, so an added, removed or reordered draw
 * changes the values that follow for a given seed. The list function seeds its own engine and
 * calls the single-value function repeatedly.
 */
#include "DateSamples.h"

#include <array>

namespace telvor::bench {

namespace {

constexpr std::array<const char *, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<const char *, 12> kMixedCaseMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char *, 17> kLongMonths = {
    "January", "FEBRUARY", "March", "APRIL", "June", "July", "AUGUST", "September", "Sept",
    "OCTOBER", "November", "DECEMBER", "M\xC3\xA4rz", "Okt", "DEZ", "MARZ", "APRL"};
constexpr std::array<const char *, 13> kHebrewMonths = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                                                         "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};
constexpr std::array<const char *, 13> kFrenchMonths = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
                                                         "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};
constexpr std::array<const char *, 5> kQualifiers = {"ABT", "BEF", "AFT", "CAL", "EST"};
constexpr std::array<const char *, 12> kToleratedPrefixes = {"ABOUT", "Abt.", "abt", "ca", "CA.", "BEFORE",
                                                              "AFTER", "um", "VOR", "CALC", "circa", "c."};
constexpr std::array<const char *, 14> kPhrases = {
    "(Easter 1900)", "(unknown)", "(stillborn)", "(about 1850)", "(before the war)", "(1 JAN 1900)",
    "(young)", "(in infancy)", "(see notes)", "(Michaelmas 1788)", "(abt 1820)", "(deceased)",
    "(after his father)", "(not known"};
constexpr std::array<const char *, 12> kOddities = {
    "?", "unknown", "12/05/1900", "1900s", "1900?", "Y", "DECEASED", "living", "abt. 18th century",
    "1 JAN 1900 or 1901", "5 JUN 99", "1900/05/12"};

int uniform(std::mt19937_64 &rng, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

template <typename T, size_t N>
QString pick(std::mt19937_64 &rng, const std::array<T, N> &words)
{
    // The upper bound is N - 1 because uniform includes both ends; fromUtf8 is needed for entries
    // with bytes beyond ASCII, such as März.
    return QString::fromUtf8(words[size_t(uniform(rng, 0, int(N) - 1))]);
}

// Years cluster where genealogical records do.
int year(std::mt19937_64 &rng)
{
    // Of a hundred draws, on average 70 fall in 1750-1950, 20 in 1600-1749, 7 in 1951-2024 and 3
    // in 800-1599.
    const int r = uniform(rng, 0, 99);
    if (r < 70)
        return uniform(rng, 1750, 1950);
    if (r < 90)
        return uniform(rng, 1600, 1749);
    if (r < 97)
        return uniform(rng, 1951, 2024);
    return uniform(rng, 800, 1599);
}

// February has 28 days whatever the year, so 29 FEB comes only from the 2 percent branch of day().
int monthLength(int month) { return month == 2 ? 28 : (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31; }

// Nearly always a day of the month; now and then 29-31 whatever the month.
int day(std::mt19937_64 &rng, int month)
{
    // The first branch ignores the month, so it can yield dates that do not exist, such as 30 FEB
    // or 31 APR.
    return uniform(rng, 0, 99) < 2 ? uniform(rng, 29, 31) : uniform(rng, 1, monthLength(month));
}

QString number(int n) { return QString::number(n); }

QString fullDate(std::mt19937_64 &rng)
{
    const int m = uniform(rng, 1, 12);
    return number(day(rng, m)) + u' ' + QString::fromUtf8(kMonths[size_t(m - 1)]) + u' ' + number(year(rng));
}

QString monthYear(std::mt19937_64 &rng)
{
    return pick(rng, kMonths) + u' ' + number(year(rng));
}

QString singleDate(std::mt19937_64 &rng)
{
    const int r = uniform(rng, 0, 9);
    if (r < 5)
        return fullDate(rng);
    if (r < 8)
        return number(year(rng));
    return monthYear(rng);
}

QString range(std::mt19937_64 &rng, const char *first, const char *second)
{
    const int from = year(rng);
    // At least one year is added, so the range neither runs backwards nor ends where it starts:
    // 1850 with a draw of 12 gives BET 1850 AND 1862.
    const int to = from + uniform(rng, 1, 30);
    return QString::fromUtf8(first) + u' ' + number(from) + u' ' + QString::fromUtf8(second) + u' ' + number(to);
}

} // namespace

QString realWorldDate(std::mt19937_64 &rng)
{
    // The limits below are cumulative, so a form's share is its limit less the one before: 380 in
    // 1000 are full dates, 560 - 380 = 180 are bare years, and a draw of 600 gives a month and
    // year. Moving one limit also changes the share of the next form.
    const int r = uniform(rng, 0, 999);
    if (r < 380)
        return fullDate(rng);
    if (r < 560)
        return number(year(rng));
    if (r < 650)
        return monthYear(rng);
    if (r < 730)
        return pick(rng, kQualifiers) + u' ' + singleDate(rng);
    if (r < 770)
        return range(rng, "BET", "AND");
    if (r < 800)
        return range(rng, "FROM", "TO");
    if (r < 820) {
        const int from = year(rng);
        const QString separator = uniform(rng, 0, 2) == 0 ? QStringLiteral("-") : QStringLiteral(" - ");
        return number(from) + separator + number(from + uniform(rng, 1, 20));
    }
    if (r < 845)
        return pick(rng, kPhrases);
    if (r < 860) {
        const int m = uniform(rng, 1, 12);
        const QString month = QString::fromUtf8(kMixedCaseMonths[size_t(m - 1)]);
        return number(day(rng, m)) + u' ' + (uniform(rng, 0, 1) ? month : month.toLower()) + u' ' + number(year(rng));
    }
    if (r < 875)
        return (uniform(rng, 0, 1) ? number(uniform(rng, 1, 28)) + u' ' : QString()) + pick(rng, kLongMonths) + u' '
               + number(year(rng));
    if (r < 890)
        return pick(rng, kToleratedPrefixes) + u' ' + singleDate(rng);
    if (r < 900) {
        // Dual years belong to January to March before 1752, when the English year still began on
        // 25 March. The second year is the next one in two digits: 1699 gives 1700 % 100 = 0,
        // padded to 1699/00.
        const int y = uniform(rng, 1600, 1751);
        const int m = uniform(rng, 1, 3);
        return number(uniform(rng, 1, 28)) + u' ' + QString::fromUtf8(kMonths[size_t(m - 1)]) + u' ' + number(y)
               + u'/' + QStringLiteral("%1").arg((y + 1) % 100, 2, 10, QLatin1Char('0'));
    }
    if (r < 915) {
        // Slips in spacing and punctuation around usable parts: a missing space, a month-first
        // form with a comma, doubled spaces, a full stop after the month and a trailing space.
        switch (uniform(rng, 0, 5)) {
        case 0: return number(uniform(rng, 1, 28)) + pick(rng, kMonths) + u' ' + number(year(rng));
        case 1: return pick(rng, kMonths) + u' ' + number(uniform(rng, 1, 28)) + QStringLiteral(", ") + number(year(rng));
        case 2: return number(uniform(rng, 1, 28)) + u' ' + pick(rng, kMonths) + QStringLiteral("  ") + number(year(rng));
        case 3: return number(uniform(rng, 1, 28)) + u' ' + pick(rng, kMonths) + QStringLiteral(". ") + number(year(rng));
        case 4: return QStringLiteral("ABT  ") + number(year(rng));
        default: return number(uniform(rng, 1, 28)) + u' ' + pick(rng, kMonths) + u' ' + number(year(rng)) + u' ';
        }
    }
    if (r < 925) {
        switch (uniform(rng, 0, 3)) {
        case 0: return number(uniform(rng, 100, 999)) + QStringLiteral(" B.C.");
        case 1: return number(uniform(rng, 100, 999)) + QStringLiteral(" BC");
        case 2: return number(uniform(rng, 10, 99)) + QStringLiteral(" BC");
        // Years B.C. count down, so the larger number comes first to keep the range in order of
        // time.
        default: return QStringLiteral("BET ") + number(uniform(rng, 500, 999)) + QStringLiteral(" B.C. AND ")
                        + number(uniform(rng, 100, 499)) + QStringLiteral(" B.C.");
        }
    }
    if (r < 935) {
        switch (uniform(rng, 0, 2)) {
        case 0: return QStringLiteral("@#DJULIAN@ ") + fullDate(rng);
        case 1: return QStringLiteral("@#DHEBREW@ ") + number(uniform(rng, 1, 29)) + u' ' + pick(rng, kHebrewMonths)
                       + u' ' + number(uniform(rng, 5500, 5780));
        default: return QStringLiteral("@#DFRENCH R@ ") + number(uniform(rng, 1, 30)) + u' ' + pick(rng, kFrenchMonths)
                        + QStringLiteral(" 00") + number(uniform(rng, 10, 14));
        }
    }
    // The phrase's own opening parenthesis is cut off because the literal before it supplies one:
    // (unknown) gives INT 1850 (unknown).
    if (r < 942)
        return QStringLiteral("INT ") + singleDate(rng) + QStringLiteral(" (") + pick(rng, kPhrases).mid(1);
    if (r < 947)
        return QStringLiteral("FROM ") + fullDate(rng);
    if (r < 998)
        return pick(rng, kOddities);
    // Draws 998 and 999 give an empty value, as from a DATE line with nothing after the tag.
    return QString();
}

QStringList realWorldDateSamples(int count, quint64 seed)
{
    // A fresh engine on each call makes a shorter list the beginning of a longer one with the same
    // seed.
    std::mt19937_64 rng(seed);
    QStringList samples;
    samples.reserve(count);
    for (int i = 0; i < count; ++i)
        samples.append(realWorldDate(rng));
    return samples;
}

} // namespace telvor::bench
