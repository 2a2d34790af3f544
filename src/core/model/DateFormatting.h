#pragma once

#include "DateDefaultTexts.h"

#include <QString>

namespace telvor {

class TextSource;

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

// The year of a usable Gregorian date for the name index: 1900, 1749/50, 500BC; empty otherwise.
QString dateYearText(const QString &value, const TextSource &texts = DateDefaultTexts::instance());

// Birth year, then "-" and the death year when there is one: 1850-1920, 1850 or -1920.
QString lifeYearsText(const QString &birth, const QString &death,
                      const TextSource &texts = DateDefaultTexts::instance());

} // namespace telvor
