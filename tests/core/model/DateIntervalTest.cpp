/*
 * Checks the earliest and latest day that dateInterval derives from a stored date, each as a
 * number of the form yyyymmdd. The width follows the precision: ABT and EST widen by one day,
 * month or year, whichever is the smallest part given, while CAL and INT do not widen.
 */
#include "model/DateInterval.h"
#include "model/DateValidation.h"

#include <gtest/gtest.h>

using namespace telvor;

namespace {
// Marks an open or missing bound. As the largest int it is no ordinary low bound, so test for it
// before comparing.
constexpr int U = DayBounds::Unknown;
}

TEST(DateInterval, BoundsByPrecisionAndQualifier)
{
    struct Case {
        const char *input;
        int low;
        int high;
    };
    // In "ABT 1900 - 1910" only the first end is widened, giving 18990101 to 19101231. BEF and AFT
    // keep the named year inside the bounds.
    const Case cases[] = {
        {"25 DEC 1900", 19001225, 19001225},
        {"ABT 25 DEC 1900", 19001224, 19001226},
        {"ABT 1 JAN 1900", 18991231, 19000102},
        {"EST 31 DEC 1900", 19001230, 19010101},
        {"ABT 1 MAR 1900", 19000228, 19000302},
        {"ABT 1 MAR 2000", 20000229, 20000302},
        {"ABT 28 FEB 2000", 20000227, 20000229},
        {"ABT 30 APR 1900", 19000429, 19000501},
        {"FEB 1900", 19000201, 19000228},
        {"FEB 2000", 20000201, 20000229},
        {"ABT JAN 1900", 18991201, 19000228},
        {"ABT DEC 1900", 19001101, 19010131},
        {"EST MAR 1900", 19000201, 19000430},
        {"1900", 19000101, 19001231},
        {"ABT 1900", 18990101, 19011231},
        {"CAL 1900", 19000101, 19001231},
        {"INT 1900 (war)", 19000101, 19001231},
        {"BEF 1900", U, 19001231},
        {"TO 1 MAY 1900", U, 19000501},
        {"AFT 1900", 19000101, U},
        {"AFT JAN 1900", 19000101, U},
        {"FROM 1900", 19000101, U},
        {"1900 -", 19000101, U},
        {"FROM 1900 TO 1910", 19000101, 19101231},
        {"BET JAN 1900 AND FEB 1911", 19000101, 19110228},
        {"ABT 1900 - 1910", 18990101, 19101231},
        // A day without a month names no calendar day.
        {"5 1900", 19000101, 19001231},
        {"@#DJULIAN@ 1900", U, U},
        {"@#DHEBREW@ 1 TSH 5700", U, U},
        {"500 B.C.", U, U},
        {"(Easter 1900)", U, U},
        {"31 FEB 1900", U, U},
        {"", U, U},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        const DayBounds bounds = dateInterval(validateDate(QString::fromUtf8(c.input)).value);
        EXPECT_EQ(bounds.low, c.low);
        EXPECT_EQ(bounds.high, c.high);
    }
    // An empty value equals default bounds.
    EXPECT_EQ(dateInterval(QStringView()), DayBounds{});
    EXPECT_EQ(U, 2147483647);
}
