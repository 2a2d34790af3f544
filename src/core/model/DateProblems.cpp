#include "model/DateProblems.h"

namespace telvor {

namespace {

using namespace DateProblemKey;

constexpr DateProblem kProblems[] = {
    {Roman, u"Calendar Roman is invalid"},
    {UnknownCalendar, u"Calendar unknown"},
    {Invalid, u"Date invalid"},
    {Order, u"Date >= second date"},
    {DayInMonth, u"Day > days in month"},
    {DualYearRange, u"Double year is not 1582 to 1918"},
    {DualYearNotConsecutive, u"Double year is not consecutive. It this from..to?"},
    {DualYearCalendar, u"Double year only valid with Gregorian calendar"},
    {DualYearDigits, u"Double year must have 2 digits after slash"},
    {DualYearBC, u"Double year not allowed with B.C. dates"},
    {YearDash, u"Use FROM .. TO for a date range. Use a slash for a double year"},
    {InterpretedPhrase, u"Interpreted date must be followed by original in parenthesis"},
    {ExpectedAnd, u"Word after first date can only be \"AND\""},
    {ExpectedTo, u"Word after first date can only be \"TO\""},
    {LeapMonth, u"Month must be in leap year"},
    {Month, u"Month invalid"},
    {MonthNotHebrew, u"Month invalid for Hebrew calendar"},
    {MonthNeedsHebrew, u"Month requires Hebrew calendar"},
    {MonthNotFrench, u"Month invalid for French calendar"},
    {MonthNeedsFrench, u"Month requires French calendar"},
    {MonthBC, u"Month not allowed with B.C. dates"},
    {YearDigits, u"Year must be 3 or 4 digits"},
    {YearMissing, u"Year is missing, so enclose in parenthesis"},
};

} // namespace

std::span<const DateProblem> dateProblems() { return kProblems; }

} // namespace telvor
