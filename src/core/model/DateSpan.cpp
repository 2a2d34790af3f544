/*
 * Measures the time between two stored date values and puts it into words. DateDifference gets the
 * day bounds of both values, through a table of remembered results, and subtracts them crosswise;
 * NormaliseDayDifference repairs the borrows of that packed subtraction. AppendSpanText takes the
 * two ends, picks words by kind and sign, and prints the largest unit. A DateDifference changes
 * its table while it measures, so threads must not share one without locking.
 */
#include "DateSpan.h"

#include "Calendars.h"
#include "DateFormatting.h"
#include "DateKey.h"
#include "HashSlot.h"
#include "texts/TextSource.h"

#include <QDate>

#include <algorithm>
#include <cstdlib>

namespace telvor {

namespace {

int monthLength(int dayValue)
{
    const int year = dayValue / 10000;
    const int month = (dayValue / 100) % 100;
    // A day value without a real month borrows a month of 30 days.
    if (month < 1 || month > 12)
        return 30;
    // QDate knows no year 0 and counts the years before it as B.C.
    return year >= 1 ? gregorianMonthLength(year, month) : QDate(year, month, 1).daysInMonth();
}

QString text(const TextSource &texts, const char *key) { return texts.customText(QString::fromLatin1(key)); }

} // namespace

// For x = 19000305 and y = 18991220 the plain difference is 9085. Its 85 days show a borrow from
// December, so 31 - 100 gives 9016; that shows a year borrow, and 9016 - 8800 is 216, or 2 months
// 16 days.
int NormaliseDayDifference(int x, int y)
{
    const int d = x - y;
    int v = std::abs(d);
    // A day borrow leaves more than 50 in the day digits, a month borrow more than 5000 in the last four.
    if (v % 100 > 50)
        v += monthLength(d >= 0 ? y : x) - 100;
    // A year borrow put 10000 where twelve months are worth 1200, which is 8800 too much.
    if (v % 10000 > 5000)
        v -= 8800;
    return d < 0 ? -v : v;
}

DayBounds DateDifference::boundsOf(QStringView value)
{
    const qsizetype size = value.size();
    // A longer value, such as an INT key with its phrase, does not fit the fixed buffer and is
    // worked out anew each time.
    if (size > Remembered::Capacity)
        return dateInterval(value);
    constexpr int Bits = 10;
    if (m_remembered.empty())
        m_remembered.resize(size_t(1) << Bits);
    Remembered &remembered = m_remembered[HashSlot(ShortKeyHash(value), Bits)];
    // The whole value is compared, not just its hash: two values that share a slot replace each
    // other but cannot get each other's bounds. The size of -1 in an unfilled slot fails first,
    // before its buffer is read.
    if (remembered.size != size || !std::equal(value.utf16(), value.utf16() + size, remembered.value)) {
        std::copy(value.utf16(), value.utf16() + size, remembered.value);
        remembered.size = size;
        remembered.bounds = dateInterval(value);
    }
    return remembered.bounds;
}

DateSpan DateDifference::operator()(QStringView a, QStringView b)
{
    if (!isUsableDate(a) || !isUsableDate(b))
        return {};
    // Both bounds are copies, because the second lookup may overwrite the slot the first one used.
    const DayBounds ba = boundsOf(a);
    const DayBounds bb = boundsOf(b);
    constexpr int unknown = DayBounds::Unknown;
    DateSpan span;
    // The earliest a is set against the latest b, and below the reverse. With a from 18700101 to
    // 18701231 and b on 18400615, least is 290616 and most is 300616.
    if (ba.low != unknown && bb.high != unknown)
        span.least = NormaliseDayDifference(ba.low, bb.high);
    if (ba.high != unknown && bb.low != unknown)
        span.most = NormaliseDayDifference(ba.high, bb.low);
    return span;
}

SpanWords::SpanWords(const TextSource &texts)
    : years(text(texts, "~DDIFFY")), others(text(texts, "~DDIFFO")), months(text(texts, "~DDIFFM")),
      days(text(texts, "~DDIFFD")), most(text(texts, "~DMOST")), least(text(texts, "~DLEAST")),
      to(text(texts, "~DTO")), age(text(texts, "~WAGE")), married(text(texts, "~TMARR")),
      divorced(text(texts, "~TDIV")), widowed(text(texts, "~TWID")), beforeBirth(text(texts, "~TBEFBIR")),
      beforeDeath(text(texts, "~TBEFDEAT")), beforeMarriage(text(texts, "~TBEFMAR")),
      afterDeath(text(texts, "~TAFDEAT"))
{
}

QString SpanText(int least, int most, SpanKind kind, const TextSource &texts)
{
    QString out;
    AppendSpanText(out, least, most, kind, SpanWords(texts));
    return out;
}

void AppendSpanText(QString &out, int least, int most, SpanKind kind, const SpanWords &words)
{
    constexpr int unknown = DayBounds::Unknown;
    if (least == unknown && most == unknown)
        return;
    const QString &units = kind == SpanKind::B ? words.years : words.others;
    // The wording is a leading word, a bound word, the numbers and a trailing word.
    const QString *lead = nullptr;
    const QString *bound = nullptr;
    const QString *suffix = nullptr;
    const QString *zeroSuffix = nullptr;
    // With one end unknown the other is copied over it, so the span prints as a single number
    // after its bound word.
    if (least == unknown) {
        bound = &words.most;
        least = most;
        zeroSuffix = &words.days;
    } else if (most == unknown) {
        bound = &words.least;
        most = least;
        zeroSuffix = &words.days;
    }
    const bool marriage = kind == SpanKind::L || kind == SpanKind::M || kind == SpanKind::P || kind == SpanKind::R;
    const bool death = kind == SpanKind::D || kind == SpanKind::E;
    if (least < 0) {
        if (kind == SpanKind::B)
            suffix = &words.beforeBirth;
        else if (death)
            suffix = &words.beforeDeath;
        else if (marriage)
            suffix = &words.beforeMarriage;
        least = -least;
    } else if (kind == SpanKind::B) {
        lead = &words.age;
    } else if (death) {
        suffix = &words.afterDeath;
    } else if (marriage) {
        lead = &words.married;
    } else if (kind == SpanKind::V) {
        lead = &words.divorced;
    } else if (kind == SpanKind::W) {
        lead = &words.widowed;
    }
    if (lead) {
        out += *lead;
        out += u' ';
    }
    if (bound) {
        out += *bound;
        out += u' ';
    }
    // Only least has lost its sign so far. Ends of -50000 and -20000 arrive as 50000 and -20000
    // and leave as 20000 and 50000; equal ends of -300 become 300 and 300 again.
    if (least != most && most < 0) {
        const int smaller = -most;
        most = std::abs(least);
        least = smaller;
    }
    if (least == most) {
        const int v = least;
        const int size = std::abs(v);
        if (size >= 10000) {
            appendDecimal(out, v / 10000);
            out += units;
        } else if (size >= 100) {
            appendDecimal(out, v / 100);
            out += words.months;
        } else if (v != 0) {
            appendDecimal(out, v);
            out += words.days;
        } else {
            // An exact zero stands without a unit; a zero after a bound word gets the day unit.
            out += u'0';
            if (zeroSuffix)
                out += *zeroSuffix;
        }
    } else {
        // Both numbers share the unit of the larger end, so 1100 and 20000 print as 0 to 2 years.
        const int larger = std::max(std::abs(least), std::abs(most));
        int divisor = 1;
        const QString *unit = &words.days;
        if (larger >= 10000) {
            divisor = 10000;
            unit = &units;
        } else if (larger >= 100) {
            divisor = 100;
            unit = &words.months;
        }
        const int first = least / divisor;
        const int second = most / divisor;
        appendDecimal(out, first);
        // Ends that differ only in smaller units collapse to one number: 10200 and 11100 both give
        // 1 year.
        if (first != second) {
            out += u' ';
            out += words.to;
            out += u' ';
            appendDecimal(out, second);
        }
        out += *unit;
    }
    if (suffix) {
        out += u' ';
        out += *suffix;
    }
}

} // namespace telvor
