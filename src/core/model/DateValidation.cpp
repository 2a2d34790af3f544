/*
 * Turns a written date into a stored value: a sortable key, a phrase in parentheses, or the
 * refused text with its problem key. validateDate first tries readCommonDate, a quick reader for
 * plain single dates that gives up on anything else; parseDate then handles blank and
 * parenthesised texts and runs a DateParser, whose cursor passes over qualifier, calendar, day,
 * month, year and era, and over a second part for ranges. Both readers build keys with the same
 * helpers and must stay in step: a date the quick one accepts has to get the key the parser would
 * give it.
 */
#include "DateValidation.h"

#include "Calendars.h"
#include "DateKey.h"
#include "DateProblems.h"
#include "DateVocabulary.h"

#include <algorithm>
#include <array>

namespace telvor {

namespace {

using PartKey = DateKeyUnits;

constexpr char16_t kSpace = u' ';
constexpr char16_t kHyphen = u'-';
constexpr char16_t kEnDash = u'\u2013';
constexpr char16_t kAdarSheni = u'W'; // month code of ADS, the leap month

// Repair messages; the ones about a particular word are built where they are added.
constexpr QStringView kBlankDate = u"A blank date is not allowed.";
constexpr QStringView kMissingParenthesis = u"The closing parenthesis of this date phrase is missing";
constexpr QStringView kPeriodAfterKeyword = u"The date keyword should not be followed by a period";
constexpr QStringView kExtraSpacesAfter = u"Extra space(s) after the ";
constexpr QStringView kRangeWithHyphen = u"Date range with hyphen";
constexpr QStringView kAdditionalText = u"Additional text after the date";
constexpr QStringView kMissingSpaceAfterDay = u"A space is missing after the day";
constexpr QStringView kMonthShouldBe = u"Month should be \"";
constexpr QStringView kPeriodAfterMonth = u"Period after the month";
constexpr QStringView kDayFollowsMonth = u"Day follows month";
constexpr QStringView kCommaInDate = u"Comma in date";

// The B.C. spellings, tried in this order.
struct EraSpelling {
    QStringView text;
    // Empty for the accepted spelling, which needs no remark.
    QStringView message;
};
constexpr EraSpelling kEraSpellings[] = {
    {u"B.C.", {}},
    {u"BC", u"\"BC\" should be \"B.C.\""},
    {u" B.C.", u"There should not be a space between the year and \"B.C.\""},
    {u" BC", u"\" BC\" should be \"B.C\" with no space before it"},
};

bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

char16_t upperCase(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return char16_t(c - (u'a' - u'A'));
    if (c < 0x80)
        return c;
    // Characters beyond ASCII go through Qt's Unicode tables, one code unit at a time; ASCII has
    // been dealt with above without them.
    return char16_t(QChar::toUpper(char32_t(c)));
}

bool isLetterOrDigit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    return QChar::isLetter(char32_t(c)) || QChar::isDigit(char32_t(c));
}

bool isBlank(QStringView text)
{
    // True for an empty text as well, which parseDate relies on before it looks at the first
    // character. Only the space character counts as blank, not a tab.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == kSpace; });
}

QStringView trimSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == kSpace)
        ++begin;
    while (end > begin && text[end - 1] == kSpace)
        --end;
    return text.mid(begin, end - begin);
}

// Starts a part with filler in the optional positions and the era set to A.D., so later steps
// write just what the text gave.
PartKey initialPart(char16_t qualifier)
{
    PartKey key;
    std::copy(DateKey::Initial.utf16(), DateKey::Initial.utf16() + DateKey::Length, key.begin());
    key[DateKey::QualifierPos] = qualifier;
    return key;
}

// Missing month and day of a FROM, BET or AFT date sort after the dated events of its year or month.
void markMissingAsLate(PartKey &key)
{
    const char16_t q = key[DateKey::QualifierPos];
    if (q != QualifierCode::From && q != QualifierCode::Between && q != QualifierCode::After)
        return;
    // The month and the two day positions lie side by side before the qualifier, so one loop
    // covers them: "FROM 1900" changes from "/21900///9//" to "/21900zzz9//".
    for (int pos = DateKey::MonthPos; pos < DateKey::QualifierPos; ++pos) {
        if (key[pos] == DateKey::None)
            key[pos] = DateKey::Late;
    }
}

QStringView qualifierKeyword(char16_t code)
{
    const DateQualifierWord *word = qualifierWordByCode(code);
    return word ? word->keyword : QStringView();
}

// The problem key of a day that is no day of its month in that year; empty for a day that is.
QStringView dayProblem(char16_t calendar, const DateMonthWord *month, int day, int year, bool dualYear)
{
    // A day 0 is no day of any month.
    if (day == 0)
        return DateProblemKey::Invalid;
    const bool gregorianLike = calendar == CalendarCode::Gregorian || calendar == CalendarCode::Julian;
    if (day > (gregorianLike ? 31 : 30))
        return DateProblemKey::DayInMonth;
    // A day without a month, as in "12 1900", can be checked only against the calendar's longest
    // month, as above.
    if (!month)
        return {};
    if (day > month->longestDay)
        return DateProblemKey::DayInMonth;
    if (calendar == CalendarCode::Hebrew) {
        if (month->code == kAdarSheni && !isHebrewLeapYear(year))
            return DateProblemKey::LeapMonth;
        return {};
    }
    if (gregorianLike && month->number == 2 && day == 29) {
        // February of a dual year 1747/48 falls in the second year (1748).
        const int februaryYear = dualYear ? year + 1 : year;
        // 29 February 1900 is refused as a Gregorian date and accepted as a Julian one, where
        // every fourth year is a leap year.
        const bool leap = calendar == CalendarCode::Julian ? isJulianLeapYear(februaryYear)
                                                            : isGregorianLeapYear(februaryYear);
        if (!leap)
            return DateProblemKey::DayInMonth;
    }
    return {};
}

// Writes year, era, month and day into a part; B.C. digits are complemented so that a larger B.C.
// year sorts first.
inline void setDateFields(PartKey &key, QStringView yearDigits, bool beforeChrist, const DateMonthWord *month, int day)
{
    // The year must have three or four digits: more would run over the month position, and fewer
    // would leave filler among the digits.
    key[DateKey::EraPos] = beforeChrist ? DateKey::EraBC : DateKey::EraAD;
    int pos = DateKey::YearPos;
    if (yearDigits.size() == 3)
        key[pos++] = u'0';
    for (QChar digit : yearDigits)
        key[pos++] = digit.unicode();
    if (beforeChrist) {
        // 449 B.C. is written as 0449 and becomes 9550, while the earlier 450 B.C. becomes 9549
        // and so sorts before it.
        for (int i = DateKey::YearPos; i < DateKey::YearPos + 4; ++i)
            key[i] = char16_t(u'9' - key[i] + u'0');
    }
    if (month)
        key[DateKey::MonthPos] = month->code;
    // A day of -1 leaves the filler in place. Days get a leading zero so that 05 sorts before 12
    // as text.
    if (day >= 0) {
        key[DateKey::DayPos] = char16_t(u'0' + day / 10);
        key[DateKey::DayPos + 1] = char16_t(u'0' + day % 10);
    }
}

// One pass over the text with a cursor. Nothing is allocated while scanning; only messages and
// the final value are.
class DateParser {
public:
    // The parser keeps a view, so the text must outlive it.
    explicit DateParser(QStringView text) : m_text(text) {}

    // On success `value` holds the stored key; otherwise `problem` holds the key of the refusal.
    bool run();

    QString value;
    QStringList messages;
    QStringView problem;

private:
    // Gives 0 past the end, which fails every test for a digit, letter or sign, so the steps can
    // look ahead without asking for the size.
    char16_t peek(qsizetype ahead = 0) const
    {
        const qsizetype i = m_pos + ahead;
        return i < m_text.size() ? m_text[i].unicode() : char16_t(0);
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Records the refusal and returns false, so that a step can end with it in one statement;
    // refuseMonth does the same for readMonth, which returns a pointer.
    bool fail(QStringView key)
    {
        problem = key;
        return false;
    }
    const DateMonthWord *refuseMonth(QStringView key)
    {
        problem = key;
        return nullptr;
    }
    void addMessage(QStringView message) { messages.append(message.toString()); }

    bool matchKeyword(QStringView keyword);
    qsizetype digitRun() const;
    int numberAt(qsizetype count) const;
    void skipSpaces();
    void skipSeparator(QStringView what, bool quoted);
    void addExtraSpacesMessage(QStringView what, bool quoted);

    char16_t readQualifier();
    bool parsePart(PartKey &key, char16_t qualifier);
    const DateMonthWord *readMonth(char16_t calendar);
    bool checkDay(char16_t calendar, const DateMonthWord *month, int day, int year, bool dualYear);
    bool parseSecondPart(PartKey &first, char16_t qualifier);
    bool finish(PartKey &first);
    void noteTrailingText();
    void setValue(const PartKey &first, QStringView tail = {});

    QStringView m_text;
    // Next character to read. It moves forward, except where parsePart finds that the digits it
    // took for a day belong to the year.
    qsizetype m_pos = 0;
};

// A keyword matches when the upper-cased text at the cursor equals it and no letter or digit
// follows: "ABT." matches ABT, "ABTX" does not, nor does "JAN1900" match JAN.
bool DateParser::matchKeyword(QStringView keyword)
{
    // The keyword must be non-empty and in upper case, since only the text is upper-cased before
    // the comparison.
    const qsizetype n = keyword.size();
    if (m_text.size() - m_pos < n || upperCase(m_text[m_pos].unicode()) != keyword.front().unicode())
        return false;
    for (qsizetype i = 1; i < n; ++i) {
        if (upperCase(m_text[m_pos + i].unicode()) != keyword[i].unicode())
            return false;
    }
    if (isLetterOrDigit(peek(n)))
        return false;
    // The cursor moves once the whole word has matched, so callers can try one word after another
    // from the same place.
    m_pos += n;
    return true;
}

qsizetype DateParser::digitRun() const
{
    qsizetype n = 0;
    while (isAsciiDigit(peek(n)))
        ++n;
    return n;
}

// The caller makes sure that count digits stand at the cursor. Counts here reach 4 at most, so the
// number cannot overflow.
int DateParser::numberAt(qsizetype count) const
{
    int v = 0;
    for (qsizetype i = 0; i < count; ++i)
        v = v * 10 + (peek(i) - u'0');
    return v;
}

void DateParser::skipSpaces()
{
    while (peek() == kSpace)
        ++m_pos;
}

// One space separates the parts of a date; more are skipped with a message naming what they follow.
void DateParser::skipSeparator(QStringView what, bool quoted)
{
    if (peek() != kSpace)
        return;
    ++m_pos;
    if (peek() != kSpace)
        return;
    addExtraSpacesMessage(what, quoted);
    skipSpaces();
}

void DateParser::addExtraSpacesMessage(QStringView what, bool quoted)
{
    QString message = kExtraSpacesAfter.toString();
    if (quoted)
        message += u'"';
    message += what;
    if (quoted)
        message += u'"';
    messages.append(message);
}

char16_t DateParser::readQualifier()
{
    for (const DateQualifierWord &word : dateQualifierWords()) {
        if (word.code == QualifierCode::And) // only ever the second word of a range
            continue;
        if (matchKeyword(word.keyword))
            return word.code;
    }
    // Tolerated forms come second, so a proper keyword is taken without a message.
    for (const ToleratedQualifier &form : toleratedQualifiers()) {
        bool matched = false;
        // A form that is not a whole word may have a letter or digit straight after it, which
        // matchKeyword would refuse. It is compared in the exact case of the table.
        if (form.wholeWord) {
            matched = matchKeyword(form.text);
        } else if (m_text.mid(m_pos).startsWith(form.text)) {
            m_pos += form.text.size();
            matched = true;
        }
        if (matched) {
            addMessage(form.message);
            return form.code;
        }
    }
    return QualifierCode::None;
}

const DateMonthWord *DateParser::readMonth(char16_t calendar)
{
    // Comparing the first letter before calling matchKeyword keeps this loop cheap; it runs for
    // nearly every date.
    const char16_t first = upperCase(peek());
    const DateMonthWord *gregorian = nullptr;
    for (const DateMonthWord &month : dateMonthWords()) {
        if (month.calendar == CalendarCode::Gregorian && month.keyword.front() == first
            && matchKeyword(month.keyword)) {
            gregorian = &month;
            break;
        }
    }
    if (!gregorian) {
        for (const MonthSpelling &spelling : monthSpellings()) {
            if (matchKeyword(spelling.text)) {
                // The result is used unchecked, so each spelling in the table needs a code that
                // monthWordByCode knows.
                gregorian = monthWordByCode(spelling.code);
                {
                    QString message = kMonthShouldBe.toString();
                    message += gregorian->keyword;
                    message += u'"';
                    messages.append(message);
                }
                break;
            }
        }
    }
    // A Gregorian month serves the Gregorian and Julian calendars; in the other two it is refused
    // with a key naming the calendar it does not fit.
    if (gregorian) {
        if (calendar == CalendarCode::Hebrew)
            return refuseMonth(DateProblemKey::MonthNotHebrew);
        if (calendar == CalendarCode::French)
            return refuseMonth(DateProblemKey::MonthNotFrench);
        return gregorian;
    }

    // Hebrew and French months, each valid only in its own calendar.
    struct OwnMonths {
        char16_t calendar;
        QStringView notInCalendar;
        QStringView needsCalendar;
    };
    static constexpr OwnMonths kOwnMonths[] = {
        {CalendarCode::Hebrew, DateProblemKey::MonthNotHebrew, DateProblemKey::MonthNeedsHebrew},
        {CalendarCode::French, DateProblemKey::MonthNotFrench, DateProblemKey::MonthNeedsFrench},
    };
    // The date's own calendar settles the matter when its turn comes: a Hebrew date whose word is
    // no Hebrew month ends there. A month found for another calendar is refused with the key that
    // asks for that calendar.
    for (const OwnMonths &own : kOwnMonths) {
        const DateMonthWord *found = nullptr;
        for (const DateMonthWord &month : dateMonthWords()) {
            if (month.calendar == own.calendar && matchKeyword(month.keyword)) {
                found = &month;
                break;
            }
        }
        if (!found && calendar == own.calendar)
            return refuseMonth(own.notInCalendar);
        if (found && calendar != own.calendar)
            return refuseMonth(own.needsCalendar);
        if (found)
            return found;
    }
    // Hebrew and French dates have returned by now, so this is an unknown word in one of the other
    // calendars.
    return refuseMonth(DateProblemKey::Month);
}

bool DateParser::checkDay(char16_t calendar, const DateMonthWord *month, int day, int year, bool dualYear)
{
    const QStringView key = dayProblem(calendar, month, day, year, dualYear);
    return key.isEmpty() || fail(key);
}

// Reads one date from the cursor and leaves the cursor after its year, dual year or era. The
// fields are written at the very end, so a refused part holds nothing but its qualifier; what
// follows the date is left to the caller.
bool DateParser::parsePart(PartKey &key, char16_t qualifier)
{
    key = initialPart(qualifier);

    // Calendar escape.
    char16_t calendar = CalendarCode::Gregorian;
    if (peek() == u'@') {
        const CalendarEscape *escape = nullptr;
        for (const CalendarEscape &e : calendarEscapes()) {
            if (matchKeyword(e.escape)) {
                escape = &e;
                break;
            }
        }
        if (!escape)
            return fail(DateProblemKey::UnknownCalendar);
        // A calendar can be recognised and still refused, with the problem key its table entry
        // carries.
        if (!escape->problemKey.isEmpty())
            return fail(escape->problemKey);
        if (!escape->message.isEmpty())
            addMessage(escape->message);
        calendar = escape->calendar;
        skipSeparator(u"calendar", false);
    }

    // Day before the month; digits followed by anything before "A" were the year.
    int day = -1;
    if (isAsciiDigit(peek())) {
        const qsizetype start = m_pos;
        const qsizetype count = std::min<qsizetype>(digitRun(), 2);
        day = numberAt(count);
        m_pos += count;
        if (peek() == kSpace) {
            skipSeparator(u"day", false);
        } else if (peek() < u'A') {
            // In "1900" the first two digits read as 19 and a "9" follows, which is below "A". The
            // cursor goes back so that all four digits are read as the year.
            day = -1;
            m_pos = start;
        } else {
            addMessage(kMissingSpaceAfterDay);
        }
    }

    // Month.
    const DateMonthWord *month = nullptr;
    // Anything above "@" has to be a month here; a word that is none refuses the whole part.
    if (peek() > u'@') {
        month = readMonth(calendar);
        if (!month)
            return false;
        if (peek() == u'.') {
            addMessage(kPeriodAfterMonth);
            ++m_pos;
        }
        skipSeparator(u"month", false);
    }

    // Day after the month, unless its digits run on into the year.
    if (month && day < 0 && isAsciiDigit(peek())) {
        // In "JAN 12 1900" a space follows the two digits, so 12 is the day. In "JAN 1900" another
        // digit follows 19, and the digits are left for the year.
        const qsizetype count = std::min<qsizetype>(digitRun(), 2);
        if (!isAsciiDigit(peek(count))) {
            day = numberAt(count);
            m_pos += count;
            addMessage(kDayFollowsMonth);
            skipSpaces();
        }
    }

    if (peek() == u',') {
        addMessage(kCommaInDate);
        ++m_pos;
        skipSpaces();
    }

    // Year: three or four digits.
    if (!isAsciiDigit(peek()))
        return fail(DateProblemKey::YearMissing);
    const qsizetype yearDigits = digitRun();
    // Early years need leading zeros: the year 45 is accepted as "045" or "0045", not as "45".
    if (yearDigits < 3 || yearDigits > 4)
        return fail(DateProblemKey::YearDigits);
    const qsizetype yearStart = m_pos;
    const int year = numberAt(yearDigits);
    m_pos += yearDigits;

    // Dual year 1749/50.
    qsizetype dualStart = -1;
    if (peek() == u'/') {
        // A dual year is accepted in the Gregorian calendar alone, which is also the one assumed
        // when no calendar is given.
        if (calendar != CalendarCode::Gregorian)
            return fail(DateProblemKey::DualYearCalendar);
        ++m_pos;
        if (isAsciiDigit(peek())) {
            // The second year has exactly two digits, so "1749/1750" is refused.
            if (digitRun() != 2)
                return fail(DateProblemKey::DualYearDigits);
            dualStart = m_pos;
            m_pos += 2;
        }
    } else if (peek() == kHyphen) {
        // A range with a hyphen needs a space after the first year: "1900 - 1910" gets as far as
        // the range handling in run, "1900-1910" stops here. An en dash is not held to this.
        return fail(DateProblemKey::YearDash);
    }

    // B.C.
    bool beforeChrist = false;
    // A space may open a B.C. spelling or just end the date. If no spelling matches, the cursor
    // has not moved and the caller still finds the space.
    if (peek() == u'B' || peek() == kSpace) {
        for (const EraSpelling &era : kEraSpellings) {
            if (matchKeyword(era.text)) {
                beforeChrist = true;
                if (!era.message.isEmpty())
                    addMessage(era.message);
                break;
            }
        }
        if (beforeChrist && month)
            return fail(DateProblemKey::MonthBC);
        if (beforeChrist && dualStart >= 0)
            return fail(DateProblemKey::DualYearBC);
    }

    // The day is checked this late because 29 February depends on the year and on whether a dual
    // year follows it.
    if (day >= 0 && !checkDay(calendar, month, day, year, dualStart >= 0))
        return false;

    // The second year of a dual year is the next one: 1748/49, 1749/50, 1699/00.
    if (dualStart >= 0) {
        // For 1699/00 the digits give 0, and (1699 + 1) % 100 is 0 too; without the remainder the
        // turn of a century would fail.
        const int dual = (m_text[dualStart].unicode() - u'0') * 10 + (m_text[dualStart + 1].unicode() - u'0');
        if (dual != (year + 1) % 100)
            return fail(DateProblemKey::DualYearNotConsecutive);
        // First years from 1582 to 1918 pass, both ends included.
        if (year < 1582 || year > 1918)
            return fail(DateProblemKey::DualYearRange);
    }

    key[DateKey::CalendarPos] = calendar;
    setDateFields(key, m_text.mid(yearStart, yearDigits), beforeChrist, month, day);
    if (dualStart >= 0) {
        key[DateKey::DualYearPos] = m_text[dualStart].unicode();
        key[DateKey::DualYearPos + 1] = m_text[dualStart + 1].unicode();
    }
    return true;
}

bool DateParser::parseSecondPart(PartKey &first, char16_t qualifier)
{
    PartKey second;
    if (!parsePart(second, qualifier))
        return false;
    // The parts are compared as stored text and the first must be strictly smaller. "FROM 1900 TO
    // 1900" is refused, because the dates are equal and the FROM code "9" sorts after the TO code
    // "2".
    if (!(first < second))
        return fail(DateProblemKey::Order);
    // Late marks come after the comparison: in "FROM 1900 TO MAR 1900" a marked first part would
    // sort after the second, and a valid range would be refused.
    markMissingAsLate(first);
    noteTrailingText();
    setValue(first, QStringView(second.data(), second.size()));
    return true;
}

bool DateParser::finish(PartKey &first)
{
    markMissingAsLate(first);
    noteTrailingText();
    setValue(first);
    return true;
}

void DateParser::noteTrailingText()
{
    // Even a single space is extra here, as nothing should follow the date.
    if (peek() == kSpace) {
        addExtraSpacesMessage(u"date", false);
        skipSpaces();
    }
    // Text after a second part is remarked on and dropped, not refused. After a single date run
    // has already refused it, so this concerns ranges.
    if (!atEnd())
        addMessage(kAdditionalText);
}

void DateParser::setValue(const PartKey &first, QStringView tail)
{
    // The string starts uninitialised, so the two copies below must fill it exactly: 12 characters
    // of the first part, then the tail, which is empty, a second part or an INT phrase.
    value = QString(DateKey::Length + tail.size(), Qt::Uninitialized);
    QChar *out = value.data();
    std::copy(first.begin(), first.end(), reinterpret_cast<char16_t *>(out));
    std::copy(tail.begin(), tail.end(), out + DateKey::Length);
}

// Reads the qualifier and the first part, then lets the qualifier, or a dash, decide what may
// follow: AND, TO, a phrase or the end of the text.
bool DateParser::run()
{
    using namespace QualifierCode;

    // Text beginning with a space or a character before "-" has no qualifier to look for.
    char16_t qualifier = None;
    if (peek() >= kHyphen) {
        // No qualifier word begins with a digit; most dates do.
        if (!isAsciiDigit(peek()))
            qualifier = readQualifier();
        if (qualifier != None && peek() == u'.') {
            addMessage(kPeriodAfterKeyword);
            ++m_pos;
        }
        if (peek() == kSpace) {
            ++m_pos;
            if (peek() == kSpace) {
                // A space can stand here only after a qualifier has been read. The message names
                // the proper keyword, even when a tolerated form was written.
                addExtraSpacesMessage(qualifierKeyword(qualifier), true);
                skipSpaces();
            }
        }
    }

    PartKey first;
    if (!parsePart(first, qualifier))
        return false;
    skipSeparator(u"date", false);

    const char16_t firstQualifier = first[DateKey::QualifierPos];
    if (firstQualifier == Between) {
        if (matchKeyword(u"AND")) {
            skipSeparator(u"AND", true);
            return parseSecondPart(first, And);
        }
        // A BET date that ends without its AND part is kept as a single part.
        if (atEnd())
            return finish(first);
        return fail(DateProblemKey::ExpectedAnd);
    }

    const bool dash = peek() == kHyphen || peek() == kEnDash;
    if (firstQualifier == From || dash) {
        if (dash) {
            ++m_pos;
            skipSpaces();
            // An unqualified first date turns into the FROM part of the range; one with a
            // qualifier such as ABT keeps it.
            if (firstQualifier == None) {
                first[DateKey::QualifierPos] = From;
                addMessage(kRangeWithHyphen);
            }
            // "1900 -": an open range, stored as it stands.
            if (atEnd()) {
                // Without finish no late marks are set: "1900 -" is stored as "/21900///9//",
                // where "FROM 1900" gives "/21900zzz9//".
                setValue(first);
                return true;
            }
            return parseSecondPart(first, To);
        }
        if (matchKeyword(u"TO")) {
            skipSeparator(u"TO", true);
            return parseSecondPart(first, To);
        }
        if (atEnd())
            return finish(first);
        return fail(DateProblemKey::ExpectedTo);
    }

    if (firstQualifier == Interpreted) {
        const QStringView phrase = m_text.mid(m_pos);
        // The phrase has to run to the end of the text. The size test comes first because an empty
        // view has no first character, and because a lone parenthesis cannot be both ends.
        if (phrase.size() < 2 || phrase.front() != u'(' || phrase.back() != u')')
            return fail(DateProblemKey::InterpretedPhrase);
        setValue(first, phrase);
        return true;
    }

    if (!atEnd())
        return fail(DateProblemKey::Invalid);
    return finish(first);
}

// Setting bit 0x20 turns A to Z into a to z and leaves small letters alone, so one range test
// serves both cases; "[" becomes "{", which lies just past "z".
inline bool isAsciiLetter(char16_t c) { return char16_t(c | 0x20) >= u'a' && char16_t(c | 0x20) <= u'z'; }

// What a word of three letters is in a date of a common form: a single-part qualifier or a Gregorian
// month, looked up by its letters in one step (17,576 words, one byte each) instead of through the
// word lists.
class CommonWords {
public:
    CommonWords()
    {
        using namespace QualifierCode;
        for (const DateQualifierWord &q : dateQualifierWords()) {
            // A range needs its second part, INT its phrase: those are the parser's.
            if (q.keyword.size() == 3 && q.code != And && q.code != Between && q.code != Interpreted)
                m_kinds[index(q.keyword.utf16())] = quint8(QualifierBase + (&q - dateQualifierWords().data()));
        }
        for (const DateMonthWord &m : dateMonthWords()) {
            if (m.keyword.size() == 3 && m.calendar == CalendarCode::Gregorian)
                m_kinds[index(m.keyword.utf16())] = quint8(MonthBase + (&m - dateMonthWords().data()));
        }
    }
    // The qualifier code of the word at text[at] with a space after it, or 0.
    char16_t qualifier(QStringView text, qsizetype at) const
    {
        const quint8 kind = kindAt(text, at);
        return kind >= QualifierBase ? dateQualifierWords()[kind - QualifierBase].code : char16_t(0);
    }
    const DateMonthWord *month(QStringView text, qsizetype at) const
    {
        const quint8 kind = kindAt(text, at);
        return kind >= MonthBase && kind < QualifierBase ? &dateMonthWords()[kind - MonthBase] : nullptr;
    }

private:
    static constexpr quint8 MonthBase = 1;
    // In the table 0 means no common word, 1 to 127 a position in the month list plus 1, and 128
    // upwards a position in the qualifier list plus 128. The lists must stay short enough for
    // their positions to fit.
    static constexpr quint8 QualifierBase = 128;
    // Numbers the words from AAA as 0 in base 26: JAN is (9 * 26 + 0) * 26 + 13 = 6097. Letters
    // outside A to Z would give an index outside the table.
    static int index(const char16_t *upper) { return ((upper[0] - u'A') * 26 + (upper[1] - u'A')) * 26 + (upper[2] - u'A'); }
    quint8 kindAt(QStringView text, qsizetype at) const
    {
        // The space is part of the test, so JAN is found in "JAN 1900" but not in "JAN1900" or
        // "JANUARY". Callers can therefore step four characters on after a hit.
        if (at + 4 > text.size() || text[at + 3] != kSpace)
            return 0;
        char16_t upper[3];
        for (int i = 0; i < 3; ++i) {
            const char16_t c = text[at + i].unicode();
            if (!isAsciiLetter(c))
                return 0;
            upper[i] = char16_t(c & ~0x20);
        }
        return m_kinds[index(upper)];
    }
    std::array<quint8, 26 * 26 * 26> m_kinds{};
};

const CommonWords &commonWords()
{
    // Built on the first call and constant afterwards; the language makes this initialisation safe
    // when several threads arrive at once.
    static const CommonWords words;
    return words;
}

} // namespace

// Accepts an optional qualifier, day and month followed by a year that ends the text. False means
// that the parser must look at the text, not that the date is wrong, and key is then left
// untouched.
bool readCommonDate(QStringView text, DateKeyUnits &key)
{
    const CommonWords &words = commonWords();
    const qsizetype n = text.size();
    qsizetype p = 0;

    char16_t qualifier = QualifierCode::None;
    if (const char16_t code = words.qualifier(text, 0)) {
        qualifier = code;
        p = 4;
    }

    int day = -1;
    if (p < n && isAsciiDigit(text[p].unicode())) {
        const qsizetype digits = p + 1 < n && isAsciiDigit(text[p + 1].unicode()) ? 2 : 1;
        // Digits count as a day when a space follows: "5 JAN 1900" gives day 5, while in "1900" a
        // digit follows the first two and nothing is consumed.
        if (p + digits < n && text[p + digits] == kSpace) {
            day = digits == 2 ? (text[p].unicode() - u'0') * 10 + (text[p + 1].unicode() - u'0') : text[p].unicode() - u'0';
            p += digits + 1;
        }
    }

    const DateMonthWord *month = nullptr;
    if (p < n && isAsciiLetter(text[p].unicode())) {
        month = words.month(text, p);
        if (!month)
            return false;
        p += 4;
    } else if (day >= 0) {
        // A day without a month is left to the parser.
        return false;
    }

    // All that remains must be the year, so dual years, B.C., ranges and trailing text fail here
    // and go to the parser.
    const qsizetype yearDigits = n - p;
    if (yearDigits < 3 || yearDigits > 4)
        return false;
    int year = 0;
    for (qsizetype i = p; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (!isAsciiDigit(c))
            return false;
        year = year * 10 + (c - u'0');
    }
    // The problem key found here is dropped; the parser checks the day again and reports it.
    if (day >= 0 && !dayProblem(CalendarCode::Gregorian, month, day, year, false).isEmpty())
        return false;

    key = initialPart(qualifier);
    setDateFields(key, text.sliced(p), false, month, day);
    // An AFT date without month or day needs its late marks here too, just as finish sets them.
    markMissingAsLate(key);
    return true;
}

DateValidation validateDate(const QString &text)
{
    DateKeyUnits key;
    // A date read here comes back without messages or a problem key; any other text is read again
    // from its beginning.
    if (readCommonDate(text, key)) {
        DateValidation result;
        result.value = QString(reinterpret_cast<const QChar *>(key.data()), key.size());
        return result;
    }
    return parseDate(text);
}

DateValidation parseDate(const QString &text)
{
    DateValidation result;
    if (isBlank(text)) {
        // "(" + the built-in text of ~NODATE + ")"
        result.value = QStringLiteral("(\?\?\?)");
        result.messages.append(kBlankDate.toString());
        return result;
    }

    if (text.front() == u'(') {
        if (text.size() < 2 || text.back() != u')') {
            result.value = text + u')';
            result.messages.append(kMissingParenthesis.toString());
            return result;
        }
        // A date in parentheses is used as the date it holds, quietly; anything else stays a
        // phrase. Nested pairs are peeled in a loop, not by recursion, so no text can exhaust the stack.
        QStringView inner = QStringView(text);
        do {
            // Each round takes off one pair and the spaces inside it: "((12 JAN 1900))" becomes
            // "(12 JAN 1900)" and then "12 JAN 1900".
            inner = trimSpaces(inner.mid(1, inner.size() - 2));
        } while (inner.size() >= 2 && inner.front() == u'(' && inner.back() == u')');
        if (!inner.isEmpty() && inner.front() != u'(') {
            DateParser parser(inner);
            if (parser.run()) {
                result.value = std::move(parser.value);
                return result;
            }
        }
        // The phrase is stored as written, with all its parentheses and inner spaces, not in its
        // peeled form.
        result.value = text;
        return result;
    }

    DateParser parser(text);
    if (parser.run()) {
        result.value = std::move(parser.value);
        result.messages = std::move(parser.messages);
        return result;
    }
    // Messages collected before the refusal are not passed on; the problem key alone explains it.
    result.problemKey = parser.problem.toString();
    // The 4 extra characters are "(", ")*" and "*". refusedDateInput and refusedDateProblem find
    // their way by these marks, so both sides must change together.
    result.value.reserve(text.size() + result.problemKey.size() + 4);
    result.value.append(u'(');
    result.value.append(text);
    result.value.append(QStringView(u")*"));
    result.value.append(result.problemKey);
    result.value.append(u'*');
    return result;
}

} // namespace telvor
