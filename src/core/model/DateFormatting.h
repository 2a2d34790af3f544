#pragma once

#include "DateDefaultTexts.h"

#include <QString>

#include <vector>

namespace telvor {

class TextSource;
struct DateMonthWord;
struct DateQualifierWord;

enum class DateStyle {
    Display, // localised words from the keyed text table, with the weekday
    Gedcom,  // GEDCOM keywords, as in log messages
};

// Decimal digits of a value appended in place, zero-padded to the width (the sign included, as
// QString::arg pads with '0'); dates and spans are written by the million.
void appendDecimal(QString &out, qint64 value, int minimumWidth = 1);

// A stored date value as text. A refused value gives back its input text; a phrase or blank value
// gives itself with its parentheses; an empty value gives an empty text. Gedcom style reads no texts.
QString formatDate(const QString &value, DateStyle style,
                   const TextSource &texts = DateDefaultTexts::instance());

// The display words of dates (qualifiers, calendars, weekdays, months, the era), read once by a
// writer that shows dates by the thousand; make a new one after the texts in force change.
class DisplayDateWords {
public:
    explicit DisplayDateWords(const TextSource &texts);

    const QString &qualifier(const DateQualifierWord &word) const;
    const QString &month(const DateMonthWord &word) const;
    // A calendar other than the Gregorian.
    const QString &calendar(char16_t code) const;
    const QString &weekday(int day) const { return m_weekdays[size_t(day)]; }
    const QString &era() const { return m_era; }

private:
    // Parallel to the vocabulary's lists.
    std::vector<QString> m_qualifiers;
    std::vector<QString> m_months;
    std::vector<QString> m_calendars; // Julian, French, Hebrew
    std::vector<QString> m_weekdays;  // Sunday first
    QString m_era;
};

// formatDate in the display style with words read beforehand, appended to `out`.
void appendDisplayDate(QString &out, const QString &value, const DisplayDateWords &words);

// The year of a usable Gregorian date for the name index: 1900, 1749/50, 500BC; empty otherwise.
QString dateYearText(const QString &value, const TextSource &texts = DateDefaultTexts::instance());

// Birth year, then "-" and the death year when there is one: 1850-1920, 1850 or -1920.
QString lifeYearsText(const QString &birth, const QString &death,
                      const TextSource &texts = DateDefaultTexts::instance());

} // namespace telvor
