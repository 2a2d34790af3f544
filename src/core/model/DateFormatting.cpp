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

void appendPart(QString &out, QStringView part, DateStyle style, const TextSource &texts)
{
    const bool display = style == DateStyle::Display;
    const DateKeyParts p = decodeDateKey(part);

    if (const DateQualifierWord *q = qualifierWordByCode(p.qualifier)) {
        out += display ? texts.customText(literal(q->displayKey)) : q->keyword.toString();
        out += u' ';
    }

    if (display) {
        if (const DateWord *calendar = calendarWord(p.calendar)) {
            out += texts.customText(literal(calendar->key));
            out += u' ';
        }
    } else {
        out += calendarGedcomEscape(p.calendar);
    }

    const DateMonthWord *month = p.hasMonth() ? monthWordByCode(p.monthCode) : nullptr;
    const bool julian = p.calendar == CalendarCode::Julian;
    if (display && p.hasDay() && month && month->calendar == CalendarCode::Gregorian
        && (p.calendar == CalendarCode::Gregorian || julian)) {
        const int weekday = julian ? julianWeekday(p.year, month->number, p.day)
                                   : gregorianWeekday(p.year, month->number, p.day);
        out += texts.customText(literal(weekdayWords()[weekday].key));
        out += u' ';
    }

    if (p.hasDay()) {
        appendDecimal(out, p.day);
        out += u' ';
    }
    if (month) {
        out += display ? texts.customText(literal(month->displayKey)) : month->keyword.toString();
        out += u' ';
    }

    appendDecimal(out, p.year, yearWidth(p.year));
    if (p.beforeChrist) {
        if (display) {
            out += u' ';
            out += texts.customText(literal(kEraWordKey));
        } else {
            out += QStringView(u"B.C.");
        }
    }
    if (p.dualYear >= 0) {
        out += u'/';
        appendDecimal(out, p.dualYear, 2);
    }
}

} // namespace

void appendDecimal(QString &out, qint64 value, int minimumWidth)
{
    char16_t digits[24];
    int at = 24;
    const bool negative = value < 0;
    // Digits of the magnitude, taken from the negative side so that the smallest value fits too.
    qint64 v = negative ? value : -value;
    do {
        digits[--at] = char16_t(u'0' - v % 10);
        v /= 10;
    } while (v != 0);
    // The sign counts towards the width, as in QString::arg with a '0' fill.
    const qsizetype count = 24 - at;
    const qsizetype zeros = std::max<qsizetype>(0, minimumWidth - count - (negative ? 1 : 0));
    // One resize and the characters written in place: an append per piece costs more than the digits.
    const qsizetype start = out.size();
    out.resize(start + (negative ? 1 : 0) + zeros + count);
    char16_t *write = reinterpret_cast<char16_t *>(out.data()) + start;
    if (negative)
        *write++ = u'-';
    write = std::fill_n(write, zeros, u'0');
    std::copy_n(digits + at, count, write);
}

QString formatDate(const QString &value, DateStyle style, const TextSource &texts)
{
    if (value.isEmpty())
        return {};
    if (!isUsableDate(value)) {
        if (isRefusedDate(value))
            return refusedDateInput(value).toString();
        return value;
    }
    if (value.size() < DateKey::Length)
        return value; // not a key; shown as it stands

    QString out;
    out.reserve(64);
    const QStringView v(value);
    appendPart(out, v.first(DateKey::Length), style, texts);
    if (isRangeDateKey(v)) {
        out += u' ';
        appendPart(out, v.mid(DateKey::Length, DateKey::Length), style, texts);
    } else if (v.size() > DateKey::Length) {
        out += u' ';
        out += v.mid(DateKey::Length);
    }
    return out;
}

QString dateYearText(const QString &value, const TextSource &texts)
{
    if (!isUsableDate(value) || value.size() < DateKey::Length
        || value[DateKey::CalendarPos] != CalendarCode::Gregorian)
        return {};
    const DateKeyParts p = decodeDateKey(value);
    if (p.beforeChrist) {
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
