/*
 * Works out the first and last day a stored date can mean. dateInterval turns away values that do
 * not start with a Gregorian A.D. key, and partBounds handles one key part: it takes the span of
 * the known day, month or year, widens it for approximate dates, then opens one side if the
 * qualifier asks for it.
 */
#include "DateInterval.h"

#include "Calendars.h"
#include "DateKey.h"
#include "DateVocabulary.h"

namespace telvor {

namespace {

// These numbers sort in date order but are not day counts: 19000228 is followed by 19000301, so
// neighbours come from dayBefore and dayAfter.
int dayNumber(int year, int month, int day) { return year * 10000 + month * 100 + day; }

int dayBefore(int year, int month, int day)
{
    if (day > 1)
        return dayNumber(year, month, day - 1);
    if (month > 1)
        return dayNumber(year, month - 1, gregorianMonthLength(year, month - 1));
    return dayNumber(year - 1, 12, 31);
}

int dayAfter(int year, int month, int day)
{
    if (day < gregorianMonthLength(year, month))
        return dayNumber(year, month, day + 1);
    if (month < 12)
        return dayNumber(year, month + 1, 1);
    return dayNumber(year + 1, 1, 1);
}

DayBounds partBounds(QStringView part)
{
    const DateKeyParts p = decodeDateKey(part);
    if (p.calendar != CalendarCode::Gregorian || p.beforeChrist)
        return {};

    int month = 0;
    if (const DateMonthWord *word = p.hasMonth() ? monthWordByCode(p.monthCode) : nullptr) {
        // A month word of another calendar leaves month at 0, and the bounds fall back to the
        // whole year.
        if (word->calendar == CalendarCode::Gregorian)
            month = word->number;
    }
    // A day without a month ("5 1900") names no calendar day; the year is all that is known. So
    // does 29 FEB of a dual year whose first year is no leap year: the month is kept.
    const int day = month > 0 && p.day <= gregorianMonthLength(p.year, month) ? p.day : 0;
    const int y = p.year;
    const bool approximate = p.qualifier == QualifierCode::About || p.qualifier == QualifierCode::Estimated;

    DayBounds b;
    if (day > 0) {
        b.low = approximate ? dayBefore(y, month, day) : dayNumber(y, month, day);
        b.high = approximate ? dayAfter(y, month, day) : dayNumber(y, month, day);
    } else if (month > 0) {
        // About February 1900 runs from 19000101 to 19000331; January and December reach into the
        // neighbouring year.
        if (approximate) {
            b.low = month == 1 ? dayNumber(y - 1, 12, 1) : dayNumber(y, month - 1, 1);
            b.high = month == 12 ? dayNumber(y + 1, 1, 31)
                                 : dayNumber(y, month + 1, gregorianMonthLength(y, month + 1));
        } else {
            b.low = dayNumber(y, month, 1);
            b.high = dayNumber(y, month, gregorianMonthLength(y, month));
        }
    } else {
        b.low = dayNumber(approximate ? y - 1 : y, 1, 1);
        b.high = dayNumber(approximate ? y + 1 : y, 12, 31);
    }

    // This comes last because it overrides a bound set above. Unknown is the largest int, so test
    // a low bound for it before comparing.
    if (p.qualifier == QualifierCode::Before || p.qualifier == QualifierCode::To)
        b.low = DayBounds::Unknown;
    if (p.qualifier == QualifierCode::After || p.qualifier == QualifierCode::From)
        b.high = DayBounds::Unknown;
    return b;
}

} // namespace

DayBounds dateInterval(QStringView value)
{
    if (!isUsableDate(value) || value.size() < DateKey::Length)
        return {};
    const QStringView first = value.first(DateKey::Length);
    if (first[DateKey::CalendarPos] != CalendarCode::Gregorian || first[DateKey::EraPos] != DateKey::EraAD)
        return {};
    DayBounds bounds = partBounds(first);
    // The second part replaces the high bound even when its own is unknown, as with a second key
    // in another calendar.
    if (isRangeDateKey(value))
        bounds.high = partBounds(value.mid(DateKey::Length, DateKey::Length)).high;
    return bounds;
}

} // namespace telvor
