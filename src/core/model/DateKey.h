#pragma once

#include <QString>
#include <QStringView>

namespace telvor {

// A stored date value is either a date key (12 characters; 24 for a range; 12 + "(phrase)" for INT)
// that sorts chronologically as a plain string, or a text beginning with "(": a date phrase, a blank
// date, or a refused date written as "(" + input + ")*" + problem key + "*".
//
// Layout of one 12-character part; a position without a value holds "/".
namespace DateKey {
inline constexpr int Length = 12;
inline constexpr int CalendarPos = 0;   // "/" Gregorian or unspecified, "A" Julian, "F" French, "H" Hebrew
inline constexpr int EraPos = 1;        // "2" A.D., "1" B.C.
inline constexpr int YearPos = 2;       // four digits; B.C. digits stored as 9 - d
inline constexpr int MonthPos = 6;      // month code
inline constexpr int DayPos = 7;        // two digits
inline constexpr int QualifierPos = 9;  // qualifier code
inline constexpr int DualYearPos = 10;  // last two digits of the second year of 1749/50

inline constexpr char16_t None = u'/';
// Written over missing month and day of a FROM, BET or AFT date so that it sorts after every
// dated event of its year or month. Readers treat it as "none".
inline constexpr char16_t Late = u'z';

inline constexpr char16_t EraBC = u'1';
inline constexpr char16_t EraAD = u'2';

inline constexpr QStringView Initial = u"/2///////3//";
} // namespace DateKey

// Calendar codes, position 0 of a part.
namespace CalendarCode {
inline constexpr char16_t Gregorian = u'/'; // also "not specified"
inline constexpr char16_t Julian = u'A';
inline constexpr char16_t French = u'F';
inline constexpr char16_t Hebrew = u'H';
} // namespace CalendarCode

// Qualifier codes, position 9 of a part. Their order is the order of otherwise equal dates.
namespace QualifierCode {
inline constexpr char16_t Before = u'1';
inline constexpr char16_t To = u'2';
inline constexpr char16_t None = u'3';
inline constexpr char16_t About = u'4';
inline constexpr char16_t Calculated = u'5';
inline constexpr char16_t Estimated = u'6';
inline constexpr char16_t Interpreted = u'7';
inline constexpr char16_t And = u'8';
inline constexpr char16_t From = u'9';
inline constexpr char16_t Between = u'A';
inline constexpr char16_t After = u'B';
} // namespace QualifierCode

// True for a value that can be used as a date: non-empty and not beginning with "(".
bool isUsableDate(QStringView value);

// True for a 24-character value made of two parts (BET…AND, FROM…TO).
bool isRangeDateKey(QStringView value);

// True for a refused value "(" + input + ")*" + problem key + "*".
bool isRefusedDate(QStringView value);

// For a refused value "(" + input + ")*" + key + "*": the input text and the problem key.
// Both are empty for any other value.
QStringView refusedDateInput(QStringView value);
QStringView refusedDateProblem(QStringView value);

// One 12-character part taken apart. Late positions read as absent.
struct DateKeyParts {
    char16_t calendar = CalendarCode::Gregorian;
    bool beforeChrist = false;
    int year = 0;              // un-complemented
    char16_t monthCode = DateKey::None;
    int day = 0;               // 0 when absent
    char16_t qualifier = QualifierCode::None;
    int dualYear = -1;         // the two stored digits, -1 when absent

    bool hasMonth() const { return monthCode != DateKey::None; }
    bool hasDay() const { return day > 0; }
};

// Reads the first 12 characters of a key; the caller checks that there are 12.
DateKeyParts decodeDateKey(QStringView part);

} // namespace telvor
