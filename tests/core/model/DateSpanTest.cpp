#include "model/DateSpan.h"
#include "model/DateValidation.h"
#include "texts/CustomTextTable.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace telvor;

namespace {

constexpr int U = DayBounds::Unknown;

const CustomTextTable &texts()
{
    static CustomTextTable *table = [] {
        auto *t = new CustomTextTable;
        t->rebuild();
        return t;
    }();
    return *table;
}

QString stored(const char *date) { return validateDate(QString::fromLatin1(date)).value; }

} // namespace

TEST(DateSpan, DifferencesBorrowWholeMonthsAndYears)
{
    struct Case {
        int x, y, expected;
    };
    const Case cases[] = {
        {19000105, 18991220, 16},      // a day and a month borrowed across the year end
        {18991220, 19000105, -16},     // the same the other way round
        {19000301, 19000228, 1},       // February of a year that is not a leap year
        {19300512, 19000310, 300202},  // nothing borrowed
        {19200612, 18500305, 700307},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NormaliseDayDifference(c.x, c.y), c.expected) << c.x << " - " << c.y;
}

TEST(DateSpan, WordingFollowsTheKindAndTheKnownEnds)
{
    struct Case {
        int least, most;
        SpanKind kind;
        const char *expected;
    };
    const Case cases[] = {
        {300200, 300200, SpanKind::B, "age 30"},
        {U, 20000, SpanKind::D, "at most 2y after death"},
        {3, 5, SpanKind::B, "age 3 to 5d"},
        {10000, U, SpanKind::E, "at least 1y after death"},
        {-20000, -20000, SpanKind::B, "2 before birth"},
        {-500, -300, SpanKind::R, "3 to 5m before marriage"},
        {0, 0, SpanKind::B, "age 0"},
        {50000, 50000, SpanKind::R, "married 5y"},
        {10000, 10000, SpanKind::V, "divorced 1y"},
        {500, 500, SpanKind::W, "widowed 5m"},
        {0, U, SpanKind::B, "age at least 0d"},
        {100, 20000, SpanKind::E, "0 to 2y after death"},
        {U, U, SpanKind::B, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpanText(c.least, c.most, c.kind, texts()), QString::fromLatin1(c.expected))
            << c.least << " " << c.most << " " << char(c.kind);
}

TEST(DateSpan, DifferenceOfStoredDatesUsesTheirDayBounds)
{
    DateDifference difference;
    const QString birth = stored("5 MAR 1850");
    EXPECT_EQ(difference(stored("12 JUN 1920"), birth), (DateSpan{700307, 700307}));
    // A year alone spans the whole year; the cached birth is used again.
    const DateSpan year = difference(stored("1880"), birth);
    EXPECT_EQ(SpanText(year.least, year.most, SpanKind::B, texts()), QStringLiteral("age 29 to 30"));
    // BEF leaves the low bound open.
    const DateSpan before = difference(stored("BEF 1922"), stored("12 JUN 1920"));
    EXPECT_EQ(before.least, U);
    EXPECT_EQ(SpanText(before.least, before.most, SpanKind::D, texts()), QStringLiteral("at most 2y after death"));
    // Phrases and other calendars give nothing.
    EXPECT_FALSE(difference(stored("(sometime)"), birth).isKnown());
    EXPECT_FALSE(difference(stored("@#DJULIAN@ 1 JAN 1700"), birth).isKnown());
    EXPECT_FALSE(difference(QString(), birth).isKnown());
}

TEST(DateSpan, RememberedValuesNeverAnswerForOtherDates)
{
    // One long-lived difference meets values in both positions in turn, among them values of the same
    // length that differ in one digit and a value too long to be remembered; each span must equal the
    // one a fresh difference gives.
    const QString interpreted =
        stored("INT 5 MAR 1850 (as the family bible says, written down by the eldest son long after the birth)");
    const QString dates[] = {stored("5 MAR 1850"), stored("6 MAR 1850"), stored("5 MAR 1851"),
                             stored("BET 1848 AND 1852"), interpreted, stored("ABT 1920"), stored("12 JUN 1920")};
    ASSERT_GT(interpreted.size(), 64);
    ASSERT_TRUE(DateDifference()(interpreted, dates[0]).isKnown());
    DateDifference remembering;
    for (const QString &a : dates) {
        for (const QString &b : dates) {
            EXPECT_EQ(remembering(a, b), DateDifference()(a, b)) << a.toStdString() << " / " << b.toStdString();
            EXPECT_EQ(remembering(b, a), DateDifference()(b, a)) << b.toStdString() << " / " << a.toStdString();
        }
    }
    // Far more values than are kept, each met twice: every value that takes another's place must answer
    // for itself.
    QStringList many;
    for (int year = 1700; year < 2000; ++year) {
        for (const char *day : {"1 JAN", "15 JUN", "ABT", "BEF 3 OCT"})
            many << stored((QString::fromUtf8(day) + u' ' + QString::number(year)).toUtf8().constData());
    }
    for (int round = 0; round < 2; ++round) {
        for (qsizetype i = 0; i < many.size(); ++i) {
            const QString &a = many[i];
            const QString &b = many[(i * 7) % many.size()];
            ASSERT_EQ(remembering(a, b), DateDifference()(a, b)) << a.toStdString() << " / " << b.toStdString();
        }
    }
    // Two people born a day apart get their own ages at the same event.
    EXPECT_EQ(remembering(stored("5 MAR 1900"), dates[0]), (DateSpan{500000, 500000}));
    EXPECT_EQ(remembering(stored("5 MAR 1900"), dates[1]), (DateSpan{491130, 491130}));
}
