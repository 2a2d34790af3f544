#pragma once

#include "DateKey.h"

#include <QString>
#include <QStringList>

#include <array>

namespace telvor {

// The outcome of validating one DATE value. Never an error: a value that cannot be used as a date
// is kept as "(" + input + ")*" + problem key + "*".
struct DateValidation {
    // The stored form (see DateKey.h).
    QString value;
    // The repairs made, in order; empty for a refused value, since nothing of it is used.
    QStringList messages;
    // The "~P…" key of a refused value; empty otherwise.
    QString problemKey;

    // The repairs as one text, joined by ". " (what the reader logs).
    QString repairText() const { return messages.join(QStringLiteral(". ")); }
    bool isRefused() const { return !problemKey.isEmpty(); }
};

// Validates a DATE line value as read: repairs what it can, refuses what it cannot interpret,
// and gives the value to store.
DateValidation validateDate(const QString &text);

// One part of a stored date key.
using DateKeyUnits = std::array<char16_t, DateKey::Length>;

// The forms nearly every date takes, which need no repair: an optional ABT, AFT, BEF, CAL or EST,
// an optional day of one or two digits before a month, a year of three or four digits, one space
// between words and nothing else ("1850", "Abt 1850", "MAR 1850", "12 MAR 1850"). True with the
// stored key for a value of such a form, the key validateDate gives it; false for any other value.
bool readCommonDate(QStringView text, DateKeyUnits &key);

// What validateDate does for a value that is not of a common form; for any value the same outcome.
DateValidation parseDate(const QString &text);

} // namespace telvor
