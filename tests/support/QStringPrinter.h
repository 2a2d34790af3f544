#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Lets GoogleTest show QString values as text in failure messages.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

#include "model/TextStore.h"

namespace telvor {
// Stored texts show as their text too.
inline void PrintTo(const StoredText &text, std::ostream *os) { ::PrintTo(text.toString(), os); }
} // namespace telvor
