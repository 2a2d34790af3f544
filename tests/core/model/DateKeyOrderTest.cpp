#include "model/DateValidation.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace telvor;

// Date keys compared as plain strings put dates in time order. Each value sorts before the next.
// A year alone sorts at the start of its year (before 1 JAN), so an event dated only with the
// current year is never "in the future"; BEF and TO sort before the dated events of their year,
// FROM, BET and AFT after them; B.C. years run backwards before every A.D. year.
TEST(DateKeyOrder, KeysSortChronologically)
{
    const char *const chain[] = {
        "500 B.C.",
        "400 B.C.",
        "5 400B.C.",
        "010",
        "999",
        "BEF 1900",
        "TO 1900",
        "1900",
        "ABT 1900",
        "EST 1900",
        "JAN 1900",
        "1 JAN 1900",
        "BEF 2 JAN 1900",
        "2 JAN 1900",
        "AFT 2 JAN 1900",
        "31 JAN 1900",
        "AFT JAN 1900",
        "FEB 1900",
        "31 DEC 1900",
        "FROM 1900",
        "FROM 1900 TO 1905",
        "BET 1900",
        "BET 1900 AND 1905",
        "AFT 1900",
        "1901",
        "1 JAN 1901",
    };
    QString previous;
    for (const char *input : chain) {
        SCOPED_TRACE(input);
        const DateValidation date = validateDate(QString::fromUtf8(input));
        ASSERT_FALSE(date.isRefused());
        if (!previous.isNull()) {
            EXPECT_LT(previous, date.value);
        }
        previous = date.value;
    }
}

TEST(DateKeyOrder, UsableDatesSortAfterEveryPhraseAndRefusal)
{
    // Consumers test usability as "not beginning with (": every key compares greater than ")".
    for (const char *input : {"500 B.C.", "@#DJULIAN@ 1700", "@#DHEBREW@ 5700", "1 JAN 000"}) {
        SCOPED_TRACE(input);
        EXPECT_GE(validateDate(QString::fromUtf8(input)).value, QStringLiteral(")"));
    }
    EXPECT_LT(validateDate(QStringLiteral("31 FEB 1900")).value, QStringLiteral(")"));
    EXPECT_LT(validateDate(QStringLiteral("(Easter)")).value, QStringLiteral(")"));
}
