/*
 * Holds the vocabulary of the date grammar as constant tables and hands them out whole as spans,
 * or one row at a time by code. One-character codes tie the tables together: a tolerated prefix or
 * a foreign month spelling carries just a code, and the lookup by that code leads to the row with
 * the keyword and display key. The tables have static storage, so spans and row pointers stay
 * valid throughout the run. A code without a row gives null, or an empty view for an escape.
 */
#include "DateVocabulary.h"

#include "DateKey.h"
#include "DateProblems.h"

namespace telvor {

namespace {

using namespace QualifierCode;

// None has no row here, so looking it up by code gives null.
constexpr DateQualifierWord kQualifiers[] = {
    {Before, u"BEF", u"~DBEF"},
    {To, u"TO", u"~DTO"},
    {About, u"ABT", u"~DABT"},
    {Calculated, u"CAL", u"~DCAL"},
    {Estimated, u"EST", u"~DEST"},
    {Interpreted, u"INT", u"~DINT"},
    {And, u"AND", u"~DAND"},
    {From, u"FROM", u"~DFROM"},
    {Between, u"BET", u"~DBET"},
    {After, u"AFT", u"~DAFT"},
};

// Each row maps to a code of the standard table: "CA" gives About, whose keyword is ABT. "UM"
// carries None, so the word goes and the date stands without a qualifier. Both dashes mean To and
// may touch what follows, so "-1900" reads as To and then 1900.
constexpr ToleratedQualifier kTolerated[] = {
    {u"ABOUT", About, true, u"The date prefix is invalid. Telvor will use \"ABT\""},
    {u"AFTER", After, true, u"The date prefix is invalid. Telvor will use \"AFT\""},
    {u"BEFORE", Before, true, u"The date prefix is invalid. Telvor will use \"BEF\""},
    {u"BETWEEN", Between, true, u"The date prefix is invalid. Telvor will use \"BET\""},
    {u"CALC", Calculated, true, u"The date prefix is invalid. Telvor will use \"CAL\""},
    {u"CA", About, true, u"The date prefix is invalid. Telvor will use \"ABT\""},
    {u"UM", None, true, u"The German word \"UM\" meaning \"at\" is not allowed or needed. Telvor will remove it"},
    {u"VOR", Before, true, u"The German word \"VOR\" is not allowed. Telvor will replaced it with \"BEF\""},
    {u"-", To, false, u"Date range with hyphen"},
    {u"\u2013", To, false, u"Date range with hyphen"},
};

// These short names are calendars, while the quoted letters in the first column below are month
// codes: F is the French calendar, u'F' the code of FRIM. Julian needs no name because it shares
// the Gregorian rows.
constexpr char16_t G = CalendarCode::Gregorian;
constexpr char16_t F = CalendarCode::French;
constexpr char16_t H = CalendarCode::Hebrew;

// Codes run 1 to 9, A to Z, then a to c, without repeats across the three calendars, so a code
// alone tells both month and calendar. Case matters: 'A' is OCT, 'a' is TMZ. Stored keys contain
// these codes, so changing one would change what existing keys mean.
constexpr DateMonthWord kMonths[] = {
    {u'1', G, 1, 31, u"JAN", u"~DJAN"},
    {u'2', G, 2, 29, u"FEB", u"~DFEB"},
    {u'3', G, 3, 31, u"MAR", u"~DMAR"},
    {u'4', G, 4, 30, u"APR", u"~DAPR"},
    {u'5', G, 5, 31, u"MAY", u"~DMAY"},
    {u'6', G, 6, 30, u"JUN", u"~DJUN"},
    {u'7', G, 7, 31, u"JUL", u"~DJUL"},
    {u'8', G, 8, 31, u"AUG", u"~DAUG"},
    {u'9', G, 9, 30, u"SEP", u"~DSEP"},
    {u'A', G, 10, 31, u"OCT", u"~DOCT"},
    {u'B', G, 11, 30, u"NOV", u"~DNOV"},
    {u'C', G, 12, 31, u"DEC", u"~DDEC"},

    {u'D', F, 1, 30, u"VEND", u"~DVEND"},
    {u'E', F, 2, 30, u"BRUM", u"~DBRUM"},
    {u'F', F, 3, 30, u"FRIM", u"~DFRIM"},
    {u'G', F, 4, 30, u"NIVO", u"~DNIVO"},
    {u'H', F, 5, 30, u"PLUV", u"~DPLUV"},
    {u'I', F, 6, 30, u"VENT", u"~DVENT"},
    {u'J', F, 7, 30, u"GERM", u"~DGERM"},
    {u'K', F, 8, 30, u"FLOR", u"~DFLOR"},
    {u'L', F, 9, 30, u"PRAI", u"~DPRAI"},
    {u'M', F, 10, 30, u"MESS", u"~DMESS"},
    {u'N', F, 11, 30, u"THER", u"~DTHER"},
    {u'O', F, 12, 30, u"FRUC", u"~DFRUC"},
    {u'P', F, 13, 30, u"COMP", u"~DCOMP"},

    {u'Q', H, 1, 30, u"TSH", u"~DTSH"},
    {u'R', H, 2, 30, u"CSH", u"~DCSH"},
    {u'S', H, 3, 30, u"KSL", u"~DKSL"},
    {u'T', H, 4, 29, u"TVT", u"~DTVT"},
    {u'U', H, 5, 30, u"SHV", u"~DSHV"},
    {u'V', H, 6, 29, u"ADR", u"~DADR"},
    {u'W', H, 7, 30, u"ADS", u"~DADS"},
    {u'X', H, 8, 30, u"NSN", u"~DNSN"},
    {u'Y', H, 9, 29, u"IYR", u"~DIYR"},
    {u'Z', H, 10, 30, u"SVN", u"~DSVN"},
    {u'a', H, 11, 29, u"TMZ", u"~DTMZ"},
    {u'b', H, 12, 30, u"AAV", u"~DAAV"},
    {u'c', H, 13, 29, u"ELL", u"~DELL"},
};

// The second column is a month code, not a number: "OKT" gives 'A', whose row is OCT, month 10.
constexpr MonthSpelling kSpellings[] = {
    {u"APRIL", u'4'},
    {u"AUGUST", u'8'},
    {u"APRL", u'4'},
    {u"DECEMBER", u'C'},
    {u"DEZ", u'C'},
    {u"FEBRUARY", u'2'},
    {u"JANUARY", u'1'},
    {u"JUNE", u'6'},
    {u"JULY", u'7'},
    {u"MARCH", u'3'},
    {u"M\u00C4RZ", u'3'},
    {u"MARZ", u'3'},
    {u"NOVEMBER", u'B'},
    {u"OCTOBER", u'A'},
    {u"OKT", u'A'},
    {u"SEPTEMBER", u'9'},
    {u"SEPT", u'9'},
};

// An empty third field means the calendar is accepted; a fourth field then reports a repair or an
// assumption. Every escape ends in "@", so none is the beginning of another and the row order does
// not affect matching.
constexpr CalendarEscape kEscapes[] = {
    {u"@#DJULIAN@", CalendarCode::Julian, {}, {}},
    {u"@#DHEBREW@", CalendarCode::Hebrew, {}, {}},
    {u"@#DFRENCH R@", CalendarCode::French, {}, {}},
    {u"@#DGREGORIAN@", CalendarCode::Gregorian, {}, {}},
    {u"@#DROMAN@", CalendarCode::Gregorian, DateProblemKey::Roman, {}},
    {u"@#DUNKNOWN@", CalendarCode::Gregorian, {},
     u"\"@#DUNKNOWN@\" indicates the calendar is not known. Telvor assumes Gregorian."},
    {u"@#DFRENCHR@", CalendarCode::French, {}, u"\"@#DFRENCHR@\" should be \"@#DFRENCH R@\""},
    {u"@#DFRENCH@", CalendarCode::French, {}, u"\"@#DFRENCH@\" should be \"@#DFRENCH R@\""},
};

// The order is fixed: calendarWord picks these rows by position, and the combined list below
// copies them by index, so a new row must be added there too.
constexpr DateWord kCalendarWords[] = {
    {u"~DJCAL"},
    {u"~DFCAL"},
    {u"~DHCAL"},
};

constexpr DateWord kEraWords[] = {
    {kEraWordKey},
};

// The position counts days from Sunday as 0, so index 3 is "~DWED".
constexpr DateWord kWeekdays[] = {
    {u"~DSUN"}, {u"~DMON"}, {u"~DTUE"}, {u"~DWED"},
    {u"~DTHU"}, {u"~DFRI"}, {u"~DSAT"},
};

// Calendar words, era and weekdays in one list for callers that register or look up every word.
constexpr DateWord kOtherWords[] = {
    kCalendarWords[0], kCalendarWords[1], kCalendarWords[2], kEraWords[0],
    kWeekdays[0], kWeekdays[1], kWeekdays[2], kWeekdays[3], kWeekdays[4], kWeekdays[5], kWeekdays[6],
};

} // namespace

std::span<const DateQualifierWord> dateQualifierWords() { return kQualifiers; }
std::span<const ToleratedQualifier> toleratedQualifiers() { return kTolerated; }
std::span<const DateMonthWord> dateMonthWords() { return kMonths; }
std::span<const MonthSpelling> monthSpellings() { return kSpellings; }
std::span<const CalendarEscape> calendarEscapes() { return kEscapes; }
// These rows are copies, so a word found here has another address than the same word from
// calendarWord or weekdayWords; compare keys, not pointers.
std::span<const DateWord> otherDateWords() { return kOtherWords; }
std::span<const DateWord> weekdayWords() { return kWeekdays; }

const DateQualifierWord *qualifierWordByCode(char16_t code)
{
    // Bound by reference, because the address returned must be that of the table row and not of a
    // loop copy.
    for (const DateQualifierWord &w : kQualifiers) {
        if (w.code == code)
            return &w;
    }
    return nullptr;
}

const DateMonthWord *monthWordByCode(char16_t code)
{
    for (const DateMonthWord &m : kMonths) {
        if (m.code == code)
            return &m;
    }
    return nullptr;
}

const DateWord *calendarWord(char16_t calendar)
{
    switch (calendar) {
    case CalendarCode::Julian: return &kCalendarWords[0];
    case CalendarCode::French: return &kCalendarWords[1];
    case CalendarCode::Hebrew: return &kCalendarWords[2];
    // Takes in Gregorian and any unknown code alike, so null does not prove that the calendar is
    // Gregorian.
    default: return nullptr;
    }
}

QStringView calendarGedcomEscape(char16_t calendar)
{
    switch (calendar) {
    // The trailing space lets the date follow directly, as in "@#DJULIAN@ 12 MAR 1700"; the
    // entries of kEscapes have none.
    case CalendarCode::Julian: return u"@#DJULIAN@ ";
    case CalendarCode::French: return u"@#DFRENCH R@ ";
    case CalendarCode::Hebrew: return u"@#DHEBREW@ ";
    default: return {};
    }
}

} // namespace telvor
