#pragma once

#include <QString>
#include <QStringList>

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

} // namespace telvor
