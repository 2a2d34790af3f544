#pragma once

#include "DateInterval.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace telvor {

class TextSource;

// A length of time packed as years·10000 + months·100 + days (1y 2m 3d is 10203); negative when the
// first date lies before the second; DayBounds::Unknown when it cannot be known.
struct DateSpan {
    int least = DayBounds::Unknown;
    int most = DayBounds::Unknown;
    bool isKnown() const { return least != DayBounds::Unknown || most != DayBounds::Unknown; }
    bool operator==(const DateSpan &) const = default;
};

// What a span is measured from, which decides its wording: B the person's birth (an age), D a burial,
// cremation or probate after death, E another event after death, L M P R a marriage, V a divorce,
// W a spouse's death.
enum class SpanKind : char { B = 'B', D = 'D', E = 'E', L = 'L', M = 'M', P = 'P', R = 'R', V = 'V', W = 'W' };

// The packed difference x − y of two day values (year·10000 + month·100 + day), with the borrows of
// the subtraction turned into whole months and years.
int NormaliseDayDifference(int x, int y);

// The least and most difference between two stored date values, from their day bounds. The bounds of
// the values met last are kept, since the same births, deaths and marriages are compared with event
// after event.
class DateDifference {
public:
    DateSpan operator()(QStringView a, QStringView b);

private:
    struct Remembered {
        // A date key or a range of two: a fixed buffer keeps a miss from allocating.
        static constexpr qsizetype Capacity = 24;
        char16_t value[Capacity];
        qsizetype size = -1; // -1: nothing remembered
        DayBounds bounds;
    };
    DayBounds boundsOf(QStringView value);
    std::vector<Remembered> m_remembered; // by a hash of the value
};

// The keyed texts a span's wording uses, read once by a writer that words many spans.
struct SpanWords {
    explicit SpanWords(const TextSource &texts);

    QString years;  // ~DDIFFY, after an age
    QString others; // ~DDIFFO, the year unit of every other span
    QString months;
    QString days;
    QString most;
    QString least;
    QString to;
    QString age;
    QString married;
    QString divorced;
    QString widowed;
    QString beforeBirth;
    QString beforeDeath;
    QString beforeMarriage;
    QString afterDeath;
};

// The wording of a span with the units and words of the keyed texts: "age 30", "at most 2y after death",
// "age 3 to 5d". Empty when both ends are unknown.
QString SpanText(int least, int most, SpanKind kind, const TextSource &texts);
// The same with words read beforehand, appended to `out`.
void AppendSpanText(QString &out, int least, int most, SpanKind kind, const SpanWords &words);

} // namespace telvor
