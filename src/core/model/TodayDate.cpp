/*
 * Writes a calendar date as DATE text, then derives the key from that text and the display form
 * from the key.
 */
#include "TodayDate.h"

#include "DateFormatting.h"
#include "DateValidation.h"
#include "DateVocabulary.h"

namespace telvor {

TodayDate TodayDate::fromLocalDate(const QDate &date, const TextSource &texts)
{
    // An invalid date leaves both strings empty.
    if (!date.isValid())
        return {};
    // Months count from 1 but the table from 0: March (3) reads entry 2.
    const QStringView month = dateMonthWords()[date.month() - 1].keyword;
    const QString text = QStringLiteral("%1 %2 %3")
                             .arg(date.day(), 2, 10, QLatin1Char('0'))
                             .arg(month)
                             .arg(date.year(), 4, 10, QLatin1Char('0'));
    TodayDate today;
    today.todayDateKey = validateDate(text).value;
    today.todayDisplayText = formatDate(today.todayDateKey, DateStyle::Display, texts);
    return today;
}

TodayDate TodayDate::current(const TextSource &texts) { return fromLocalDate(QDate::currentDate(), texts); }

} // namespace telvor
