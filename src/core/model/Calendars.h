#pragma once

namespace telvor {

// Calendar arithmetic used by date validation, formatting and day ranges.

bool isGregorianLeapYear(int year);
bool isJulianLeapYear(int year);
// A Hebrew year with a thirteenth month (Adar Sheni).
bool isHebrewLeapYear(int year);

// Days in a Gregorian month (1-12); 0 for any other month number.
int gregorianMonthLength(int year, int month);

// Day of the week, 0 Sunday … 6 Saturday, of a Gregorian or Julian date (month 1-12).
int gregorianWeekday(int year, int month, int day);
int julianWeekday(int year, int month, int day);

} // namespace telvor
