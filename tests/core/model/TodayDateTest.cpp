#include "model/TodayDate.h"
#include "model/DateValidation.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace telvor;

TEST(TodayDate, IsTheValidatedLocalDate)
{
    const TodayDate today = TodayDate::fromLocalDate(QDate(2024, 3, 5));
    EXPECT_EQ(today.todayDateKey, validateDate(QStringLiteral("5 MAR 2024")).value);
    EXPECT_EQ(today.todayDisplayText, QStringLiteral("Tue 5 Mar 2024"));

    // An event of the current year without month or day is not after today.
    EXPECT_LT(validateDate(QStringLiteral("2024")).value, today.todayDateKey);
    EXPECT_GT(validateDate(QStringLiteral("6 MAR 2024")).value, today.todayDateKey);

    EXPECT_FALSE(TodayDate::current().todayDateKey.startsWith(u'('));
}
