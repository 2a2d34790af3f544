#pragma once

#include <QStringView>

#include <span>

namespace telvor {

// Why a date value was refused: a custom text key beginning "~P" (its text is in the keyed table).
struct DateProblem {
    QStringView key;
};

namespace DateProblemKey {
inline constexpr QStringView Roman = u"~PDROMAN";
inline constexpr QStringView UnknownCalendar = u"~PDCALU";
inline constexpr QStringView Invalid = u"~PDINV";
inline constexpr QStringView Order = u"~PDORDER";
inline constexpr QStringView DayInMonth = u"~PDAYM";
inline constexpr QStringView DualYearRange = u"~PDYEAR";
inline constexpr QStringView DualYearNotConsecutive = u"~PDNOTC";
inline constexpr QStringView DualYearCalendar = u"~PYDCAL";
inline constexpr QStringView DualYearDigits = u"~PYD2";
inline constexpr QStringView DualYearBC = u"~PYBCD";
inline constexpr QStringView YearDash = u"~PYDDASH";
inline constexpr QStringView InterpretedPhrase = u"~PDINT";
inline constexpr QStringView ExpectedAnd = u"~PDAND";
inline constexpr QStringView ExpectedTo = u"~PDTO";
inline constexpr QStringView LeapMonth = u"~PLEAP";
inline constexpr QStringView Month = u"~PMONTH";
inline constexpr QStringView MonthNotHebrew = u"~PMONHE";
inline constexpr QStringView MonthNeedsHebrew = u"~PMONHE2";
inline constexpr QStringView MonthNotFrench = u"~PMONFR";
inline constexpr QStringView MonthNeedsFrench = u"~PMONFR2";
inline constexpr QStringView MonthBC = u"~PYBCMON";
inline constexpr QStringView YearDigits = u"~PY34";
inline constexpr QStringView YearMissing = u"~PYMISS";
} // namespace DateProblemKey

// Every date problem, in the order the custom text table lists them.
std::span<const DateProblem> dateProblems();

} // namespace telvor
