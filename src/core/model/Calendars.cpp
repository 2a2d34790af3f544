#include "Calendars.h"

namespace telvor {

namespace {

// Division and remainder rounding towards minus infinity, so that years before 1 stay correct.
int floorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
int floorMod(int a, int b) { return a - floorDiv(a, b) * b; }

// The parts shared by both weekday formulas: the year counted from March, and the days before
// the month within such a year (t = ⌊31·n / 12⌋ with March as n = 1).
struct MarchYear {
    int year;
    int monthOffset;
};

MarchYear marchYear(int year, int month)
{
    const int y = month <= 2 ? year - 1 : year;
    const int n = 12 - floorMod(14 - month, 12);
    return {y, floorDiv(31 * n, 12)};
}

} // namespace

bool isGregorianLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool isJulianLeapYear(int year) { return year % 4 == 0; }

bool isHebrewLeapYear(int year) { return floorMod(7 * year + 1, 19) < 7; }

int gregorianMonthLength(int year, int month)
{
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isGregorianLeapYear(year) ? 29 : kLengths[month - 1];
}

int gregorianWeekday(int year, int month, int day)
{
    const MarchYear m = marchYear(year, month);
    const int y = m.year;
    return floorMod(day + y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400) + m.monthOffset, 7);
}

int julianWeekday(int year, int month, int day)
{
    const MarchYear m = marchYear(year, month);
    return floorMod(day + m.year + floorDiv(m.year, 4) + m.monthOffset + 5, 7);
}

} // namespace telvor
