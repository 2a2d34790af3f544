#pragma once

#include <QStringView>

#include <span>

namespace telvor {

// The words of the date grammar, as data. Their display texts are looked up through the keyed text
// table by `displayKey` (the built-in texts are rows of the table's own lists).

struct DateQualifierWord {
    char16_t code;              // QualifierCode
    QStringView keyword;        // GEDCOM keyword
    QStringView displayKey;
};

// A non-standard qualifier that is still understood. `wholeWord` false: the text is taken even
// when a letter or digit follows (the leading dash of "-1900").
struct ToleratedQualifier {
    QStringView text;
    char16_t code;              // QualifierCode; None drops the word
    bool wholeWord;
    QStringView message;
};

struct DateMonthWord {
    char16_t code;              // month code of the key
    char16_t calendar;          // CalendarCode::Gregorian stands for Gregorian and Julian
    int number;                 // 1-based within its calendar's year
    int longestDay;             // highest day ever valid (leap rules come on top)
    QStringView keyword;
    QStringView displayKey;
};

// A long or foreign month name taken as a Gregorian month, with a message.
struct MonthSpelling {
    QStringView text;
    char16_t code;
};

// "@#D…@" calendar escapes: a calendar, or a problem key when the calendar is refused.
struct CalendarEscape {
    QStringView escape;
    char16_t calendar;
    QStringView problemKey;     // empty when accepted
    QStringView message;        // empty when the escape is standard
};

// A display word that is neither a qualifier nor a month (calendars, era, weekdays).
struct DateWord {
    QStringView key;
};

std::span<const DateQualifierWord> dateQualifierWords();
std::span<const ToleratedQualifier> toleratedQualifiers();
std::span<const DateMonthWord> dateMonthWords();
std::span<const MonthSpelling> monthSpellings();
std::span<const CalendarEscape> calendarEscapes();
std::span<const DateWord> otherDateWords();

// Weekday words, Sunday first.
std::span<const DateWord> weekdayWords();

const DateQualifierWord *qualifierWordByCode(char16_t code);
const DateMonthWord *monthWordByCode(char16_t code);

// Display word of a calendar ("~DJCAL" …); null for Gregorian.
const DateWord *calendarWord(char16_t calendar);
// GEDCOM escape of a calendar with its trailing space; empty for Gregorian.
QStringView calendarGedcomEscape(char16_t calendar);

inline constexpr QStringView kEraWordKey = u"~DBC";

} // namespace telvor
