#include "DateSpan.h"

#include "DateKey.h"
#include "texts/TextSource.h"

#include <QDate>

#include <cstdlib>

namespace telvor {

namespace {

int monthLength(int dayValue)
{
    const int year = dayValue / 10000;
    const int month = (dayValue / 100) % 100;
    if (month < 1 || month > 12)
        return 30;
    return QDate(year, month, 1).daysInMonth();
}

QString text(const TextSource &texts, const char *key) { return texts.customText(QString::fromLatin1(key)); }

} // namespace

int NormaliseDayDifference(int x, int y)
{
    const int d = x - y;
    int v = std::abs(d);
    // A day borrow leaves more than 50 in the day digits, a month borrow more than 5000 in the last four.
    if (v % 100 > 50)
        v += monthLength(d >= 0 ? y : x) - 100;
    if (v % 10000 > 5000)
        v -= 8800;
    return d < 0 ? -v : v;
}

const DayBounds &DateDifference::boundsOf(Cache &cache, QStringView value)
{
    if (!cache.filled || QStringView(cache.value) != value) {
        cache.value = value.toString();
        cache.bounds = dateInterval(value);
        cache.filled = true;
    }
    return cache.bounds;
}

DateSpan DateDifference::operator()(QStringView a, QStringView b)
{
    if (!isUsableDate(a) || !isUsableDate(b))
        return {};
    const DayBounds ba = boundsOf(m_first, a);
    const DayBounds &bb = boundsOf(m_second, b);
    constexpr int unknown = DayBounds::Unknown;
    DateSpan span;
    if (ba.low != unknown && bb.high != unknown)
        span.least = NormaliseDayDifference(ba.low, bb.high);
    if (ba.high != unknown && bb.low != unknown)
        span.most = NormaliseDayDifference(ba.high, bb.low);
    return span;
}

QString SpanText(int least, int most, SpanKind kind, const TextSource &texts)
{
    constexpr int unknown = DayBounds::Unknown;
    if (least == unknown && most == unknown)
        return {};
    const QString units = text(texts, kind == SpanKind::B ? "~DDIFFY" : "~DDIFFO");
    const QString months = text(texts, "~DDIFFM");
    const QString days = text(texts, "~DDIFFD");
    QString prefix;
    QString suffix;
    QString zeroSuffix;
    if (least == unknown) {
        prefix = text(texts, "~DMOST") + u' ';
        least = most;
        zeroSuffix = days;
    } else if (most == unknown) {
        prefix = text(texts, "~DLEAST") + u' ';
        most = least;
        zeroSuffix = days;
    }
    const bool marriage = kind == SpanKind::L || kind == SpanKind::M || kind == SpanKind::P || kind == SpanKind::R;
    const bool death = kind == SpanKind::D || kind == SpanKind::E;
    if (least < 0) {
        if (kind == SpanKind::B)
            suffix = u' ' + text(texts, "~TBEFBIR");
        else if (death)
            suffix = u' ' + text(texts, "~TBEFDEAT");
        else if (marriage)
            suffix = u' ' + text(texts, "~TBEFMAR");
        least = -least;
    } else if (kind == SpanKind::B) {
        prefix = text(texts, "~WAGE") + u' ' + prefix;
    } else if (death) {
        suffix = u' ' + text(texts, "~TAFDEAT");
    } else if (marriage) {
        prefix = text(texts, "~TMARR") + u' ' + prefix;
    } else if (kind == SpanKind::V) {
        prefix = text(texts, "~TDIV") + u' ' + prefix;
    } else if (kind == SpanKind::W) {
        prefix = text(texts, "~TWID") + u' ' + prefix;
    }
    if (least != most && most < 0) {
        const int smaller = -most;
        most = std::abs(least);
        least = smaller;
    }
    if (least == most) {
        const int v = least;
        const int size = std::abs(v);
        QString number;
        if (size >= 10000)
            number = QString::number(v / 10000) + units;
        else if (size >= 100)
            number = QString::number(v / 100) + months;
        else if (v != 0)
            number = QString::number(v) + days;
        else
            number = u'0' + zeroSuffix;
        return prefix + number + suffix;
    }
    const int larger = std::max(std::abs(least), std::abs(most));
    int divisor = 1;
    QString unit = days;
    if (larger >= 10000) {
        divisor = 10000;
        unit = units;
    } else if (larger >= 100) {
        divisor = 100;
        unit = months;
    }
    const int first = least / divisor;
    const int second = most / divisor;
    if (first == second)
        return prefix + QString::number(first) + unit + suffix;
    return prefix + QString::number(first) + u' ' + text(texts, "~DTO") + u' ' + QString::number(second) + unit + suffix;
}

} // namespace telvor
