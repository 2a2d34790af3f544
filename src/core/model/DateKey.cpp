/*
 * Tells date keys from texts in parentheses by length and a few fixed characters, and takes both
 * kinds of value apart. The refused-date functions return views into the value passed in, so that
 * value must outlive them.
 */
#include "DateKey.h"

namespace telvor {

namespace {

int digitValue(char16_t c) { return c >= u'0' && c <= u'9' ? c - u'0' : -1; }

// Two digits at pos, or -1 when either is not a digit.
int twoDigits(QStringView s, int pos)
{
    const int tens = digitValue(s[pos].unicode());
    const int units = digitValue(s[pos + 1].unicode());
    return tens < 0 || units < 0 ? -1 : tens * 10 + units;
}

constexpr QStringView kRefusedSeparator = u")*";

} // namespace

bool isUsableDate(QStringView value) { return !value.isEmpty() && value.front() != u'('; }

bool isRangeDateKey(QStringView value)
{
    // An INT value whose phrase is 12 characters long is also 24 long; the "(" after its first
    // part tells it from a range.
    return value.size() == 2 * DateKey::Length && value[DateKey::Length] != u'(';
}

bool isRefusedDate(QStringView value)
{
    return value.size() >= 4 && value.front() == u'(' && value.back() == u'*'
        && value.lastIndexOf(kRefusedSeparator) > 0;
}

QStringView refusedDateInput(QStringView value)
{
    if (!isRefusedDate(value))
        return {};
    // The last ")*" is the boundary, because the input may contain one itself: "(a)*b)*~PDINV*"
    // holds the input "a)*b".
    const qsizetype end = value.lastIndexOf(kRefusedSeparator);
    return end > 0 ? value.mid(1, end - 1) : QStringView();
}

QStringView refusedDateProblem(QStringView value)
{
    if (!isRefusedDate(value))
        return {};
    const qsizetype end = value.lastIndexOf(kRefusedSeparator);
    const qsizetype start = end + kRefusedSeparator.size();
    return value.mid(start, value.size() - 1 - start);
}

DateKeyParts decodeDateKey(QStringView part)
{
    DateKeyParts p;
    p.calendar = part[DateKey::CalendarPos].unicode();
    p.beforeChrist = part[DateKey::EraPos] == DateKey::EraBC;
    for (int i = 0; i < 4; ++i) {
        int d = digitValue(part[DateKey::YearPos + i].unicode());
        if (d < 0)
            d = 0;
        // Stored digits 9550 with the B.C. era read back as 0449, the year 449.
        p.year = p.year * 10 + (p.beforeChrist ? 9 - d : d);
    }
    const char16_t month = part[DateKey::MonthPos].unicode();
    p.monthCode = month == DateKey::Late ? DateKey::None : month;
    const int day = twoDigits(part, DateKey::DayPos);
    // Filler and late marks both arrive as -1, so either reads as no day.
    p.day = day > 0 ? day : 0;
    p.qualifier = part[DateKey::QualifierPos].unicode();
    p.dualYear = twoDigits(part, DateKey::DualYearPos);
    return p;
}

} // namespace telvor
