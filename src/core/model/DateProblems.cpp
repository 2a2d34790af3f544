/*
 * Holds the keys of refused dates in one compile-time table and hands it out as a read-only span;
 * the table has static storage, so the span stays valid for the whole run.
 */
#include "DateProblems.h"

namespace telvor {

namespace {

using namespace DateProblemKey;

constexpr DateProblem kProblems[] = {
    {Roman},
    {UnknownCalendar},
    {Invalid},
    {Order},
    {DayInMonth},
    {DualYearRange},
    {DualYearNotConsecutive},
    {DualYearCalendar},
    {DualYearDigits},
    {DualYearBC},
    {YearDash},
    {InterpretedPhrase},
    {ExpectedAnd},
    {ExpectedTo},
    {LeapMonth},
    {Month},
    {MonthNotHebrew},
    {MonthNeedsHebrew},
    {MonthNotFrench},
    {MonthNeedsFrench},
    {MonthBC},
    {YearDigits},
    {YearMissing},
};

} // namespace

std::span<const DateProblem> dateProblems() { return kProblems; }

} // namespace telvor
