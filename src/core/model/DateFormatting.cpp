/*
 * Turns stored date values into text, with words from a text source or with GEDCOM keywords.
 * formatDate and appendDisplayDate both go through appendDate, which writes values that are no key
 * as text and hands each key part to appendPart. The words come from LookedUpWords, which asks the
 * texts at each use, or from DisplayDateWords, which holds them ready. dateYearText takes only the
 * year from a key, and lifeYearsText joins two such years.
 */
#include "DateFormatting.h"

#include "Calendars.h"
#include "DateKey.h"
#include "DateVocabulary.h"
#include "texts/TextSource.h"

#include <algorithm>

namespace telvor {

namespace {

// Keys are static literals; looking one up needs no copy.
QString literal(QStringView key)
{
    // The string only points at the key's characters, so they must outlive it and its copies.
    return QString::fromRawData(reinterpret_cast<const QChar *>(key.utf16()), key.size());
}

QString yearDigits(int year, int minimumWidth)
{
    QString text;
    appendDecimal(text, year, minimumWidth);
    return text;
}

// Three digits for a year below 1000 (stored with a leading "0"), else four.
int yearWidth(int year) { return year < 1000 ? 3 : 4; }
QString yearText(int year) { return yearDigits(year, yearWidth(year)); }

// The display words looked up in the texts at every use.
class LookedUpWords {
public:
    explicit LookedUpWords(const TextSource &texts) : m_texts(texts) {}
    QString qualifier(const DateQualifierWord &word) const { return m_texts.customText(literal(word.displayKey)); }
    QString month(const DateMonthWord &word) const { return m_texts.customText(literal(word.displayKey)); }
    QString calendar(char16_t code) const { return m_texts.customText(literal(calendarWord(code)->key)); }
    QString weekday(int day) const { return m_texts.customText(literal(weekdayWords()[size_t(day)].key)); }
    QString era() const { return m_texts.customText(literal(kEraWordKey)); }

private:
    const TextSource &m_texts;
};

// One part of a date key. `words` is null for the GEDCOM style.
template <typename Words>
void appendPart(QString &out, QStringView part, const Words *words)
{
    const bool display = words != nullptr;
    const DateKeyParts p = decodeDateKey(part);

    if (const DateQualifierWord *q = qualifierWordByCode(p.qualifier)) {
        if (display)
            out += words->qualifier(*q);
        else
            out += q->keyword;
        out += u' ';
    }

    if (display) {
        if (calendarWord(p.calendar)) {
            out += words->calendar(p.calendar);
            out += u' ';
        }
    } else {
        out += calendarGedcomEscape(p.calendar);
    }

    // A missing or unlisted month code gives null, and then both the month and the weekday are
    // left out.
    const DateMonthWord *month = p.hasMonth() ? monthWordByCode(p.monthCode) : nullptr;
    const bool julian = p.calendar == CalendarCode::Julian;
    // The weekday formulas need a month number from 1 to 12 of the Gregorian list, so the month
    // word's own calendar is tested as well as the date's.
    if (display && p.hasDay() && month && month->calendar == CalendarCode::Gregorian
        && (p.calendar == CalendarCode::Gregorian || julian)) {
        const int weekday = julian ? julianWeekday(p.year, month->number, p.day)
                                   : gregorianWeekday(p.year, month->number, p.day);
        out += words->weekday(weekday);
        out += u' ';
    }

    if (p.hasDay()) {
        appendDecimal(out, p.day);
        out += u' ';
    }
    if (month) {
        if (display)
            out += words->month(*month);
        else
            out += month->keyword;
        out += u' ';
    }

    // Year 476 is written as 476 and year 50 as 050.
    appendDecimal(out, p.year, yearWidth(p.year));
    if (p.beforeChrist) {
        if (display) {
            out += u' ';
            out += words->era();
        } else {
            out += QStringView(u"B.C.");
        }
    }
    // A negative dualYear means there is none. Zero is a real value: 1699 with dual year 0 gives
    // 1699/00.
    if (p.dualYear >= 0) {
        out += u'/';
        appendDecimal(out, p.dualYear, 2);
    }
}

// A stored date value appended to `out`, as formatDate describes it.
template <typename Words>
void appendDate(QString &out, const QString &value, const Words *words)
{
    if (value.isEmpty())
        return;
    if (!isUsableDate(value)) {
        if (isRefusedDate(value))
            out += refusedDateInput(value);
        else
            out += value;
        return;
    }
    if (value.size() < DateKey::Length) {
        out += value; // not a key; shown as it stands
        return;
    }
    const QStringView v(value);
    appendPart(out, v.first(DateKey::Length), words);
    // The second key of a range follows directly on the first. In any other value, what follows
    // the first key is appended unchanged after a blank.
    if (isRangeDateKey(v)) {
        out += u' ';
        appendPart(out, v.mid(DateKey::Length, DateKey::Length), words);
    } else if (v.size() > DateKey::Length) {
        out += u' ';
        out += v.mid(DateKey::Length);
    }
}

} // namespace

void appendDecimal(QString &out, qint64 value, int minimumWidth)
{
    // A qint64 has at most 19 digits, so 24 places are enough. They are filled from the end, and
    // `at` marks the first digit.
    char16_t digits[24];
    int at = 24;
    const bool negative = value < 0;
    // Digits of the magnitude, taken from the negative side so that the smallest value fits too.
    qint64 v = negative ? value : -value;
    // The body runs at least once, so zero still gives one digit. As v is never positive, v % 10
    // lies between -9 and 0: for 105, v goes -105, -10, -1 and the digits come out as 5, 0, 1.
    do {
        digits[--at] = char16_t(u'0' - v % 10);
        v /= 10;
    } while (v != 0);
    // The sign counts towards the width, as in QString::arg with a '0' fill.
    const qsizetype count = 24 - at;
    // For -5 with width 3, one digit and the sign leave room for one zero: -05. A value longer
    // than the width is not cut.
    const qsizetype zeros = std::max<qsizetype>(0, minimumWidth - count - (negative ? 1 : 0));
    // One resize and the characters written in place: an append per piece costs more than the digits.
    const qsizetype start = out.size();
    out.resize(start + (negative ? 1 : 0) + zeros + count);
    // The pointer is taken after the resize, which may move the text to new storage.
    char16_t *write = reinterpret_cast<char16_t *>(out.data()) + start;
    if (negative)
        *write++ = u'-';
    write = std::fill_n(write, zeros, u'0');
    std::copy_n(digits + at, count, write);
}

QString formatDate(const QString &value, DateStyle style, const TextSource &texts)
{
    QString out;
    if (style == DateStyle::Display) {
        const LookedUpWords words(texts);
        appendDate(out, value, &words);
    } else {
        // The cast gives the template a type to deduce; the null pointer itself selects the GEDCOM
        // style.
        appendDate(out, value, static_cast<const LookedUpWords *>(nullptr));
    }
    return out;
}

DisplayDateWords::DisplayDateWords(const TextSource &texts)
{
    // Each list is filled in the order of its vocabulary list, because the accessors find a word
    // by its position there.
    const LookedUpWords words(texts);
    for (const DateQualifierWord &word : dateQualifierWords())
        m_qualifiers.push_back(words.qualifier(word));
    for (const DateMonthWord &word : dateMonthWords())
        m_months.push_back(words.month(word));
    // This order must match the indexes 0, 1 and 2 in calendar().
    for (const char16_t code : {CalendarCode::Julian, CalendarCode::French, CalendarCode::Hebrew})
        m_calendars.push_back(words.calendar(code));
    for (size_t day = 0; day < weekdayWords().size(); ++day)
        m_weekdays.push_back(words.weekday(int(day)));
    m_era = words.era();
}

const QString &DisplayDateWords::qualifier(const DateQualifierWord &word) const
{
    // The index is the word's distance from the start of the list, so the reference must be to the
    // list's own element; a copy would give a wrong index.
    return m_qualifiers[size_t(&word - dateQualifierWords().data())];
}

const QString &DisplayDateWords::month(const DateMonthWord &word) const
{
    return m_months[size_t(&word - dateMonthWords().data())];
}

const QString &DisplayDateWords::calendar(char16_t code) const
{
    // Any code but Julian and French gets the Hebrew word, so a caller must rule out other codes
    // first, as appendPart does with calendarWord.
    return m_calendars[code == CalendarCode::Julian ? 0 : code == CalendarCode::French ? 1 : 2];
}

void appendDisplayDate(QString &out, const QString &value, const DisplayDateWords &words)
{
    appendDate(out, value, &words);
}

QString dateYearText(const QString &value, const TextSource &texts)
{
    // The length is tested before the calendar position is read, so a short value is not indexed
    // past its end.
    if (!isUsableDate(value) || value.size() < DateKey::Length
        || value[DateKey::CalendarPos] != CalendarCode::Gregorian)
        return {};
    const DateKeyParts p = decodeDateKey(value);
    if (p.beforeChrist) {
        // Padding to four and dropping one zero leaves at least three digits: 500 becomes 0500 and
        // then 500, while 1000 stays whole. A dual year is not written in this branch.
        QString digits = yearDigits(p.year, 4);
        if (digits.startsWith(u'0'))
            digits.remove(0, 1);
        return digits + texts.customText(literal(kEraWordKey));
    }
    QString text = yearText(p.year);
    if (p.dualYear >= 0)
        text += u'/' + yearDigits(p.dualYear, 2);
    return text;
}

QString lifeYearsText(const QString &birth, const QString &death, const TextSource &texts)
{
    QString text = dateYearText(birth, texts);
    const QString deathYear = dateYearText(death, texts);
    if (!deathYear.isEmpty())
        text += u'-' + deathYear;
    return text;
}

} // namespace telvor
