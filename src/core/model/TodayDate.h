#pragma once

#include "DateDefaultTexts.h"

#include <QDate>
#include <QString>

namespace telvor {

// Today's date, fixed once at the start of each load so that every check of a load sees one date.
struct TodayDate {
    QString todayDateKey;     // for the "in the future" check
    QString todayDisplayText; // the date line of the report header

    // From a local date: written as "05 MAR 2024", validated like any DATE value and formatted back.
    static TodayDate fromLocalDate(const QDate &date, const TextSource &texts = DateDefaultTexts::instance());
    // From the system's local date now.
    static TodayDate current(const TextSource &texts = DateDefaultTexts::instance());
};

} // namespace telvor
