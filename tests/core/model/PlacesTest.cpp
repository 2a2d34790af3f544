#include "model/Places.h"

#include "QStringPrinter.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

using namespace telvor;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

// The names in the order their sort keys give.
QStringList sortedPlaces(QStringList names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return PlaceSortKey(a) < PlaceSortKey(b); });
    return names;
}

} // namespace

TEST(Places, ReversedPlaceTurnsTheJurisdictionsAroundAndKeepsEmptyOnes)
{
    const struct {
        const char *name;
        const char *reversed;
    } cases[] = {
        {"Toronto, Ontario, Canada", "Canada, Ontario, Toronto"},
        {"  Toronto ,Ontario", "Ontario, Toronto"},
        {"Paris", "Paris"},
        {"", ""},
        {"a,,b", "b, , a"},
        {",", ", "},
        {"<unknown place, nowhere>", "<nowhere, unknown place>"},
        {"<>", "<>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReversedPlace(s(c.name)), s(c.reversed)) << c.name;
}

TEST(Places, PlacesSortFromTheLargestJurisdictionDown)
{
    EXPECT_EQ(sortedPlaces({s("Toronto, Ontario"), s("Ottawa, Ontario"), s("Ontario")}),
              QStringList({s("Ontario"), s("Ottawa, Ontario"), s("Toronto, Ontario")}));
    // Jurisdictions that share a name still sort under their own larger ones.
    EXPECT_EQ(sortedPlaces({s("London, Ontario, Canada"), s("London, England"), s("Paris, Ontario, Canada"),
                            s("Kent, England")}),
              QStringList({s("London, Ontario, Canada"), s("Paris, Ontario, Canada"), s("Kent, England"),
                           s("London, England")}));
    // House numbers follow the street and sort by value.
    EXPECT_EQ(sortedPlaces({s("10 High Street, Bath"), s("9 High Street, Bath"), s("Abbey Lane, Bath")}),
              QStringList({s("Abbey Lane, Bath"), s("9 High Street, Bath"), s("10 High Street, Bath")}));
    EXPECT_EQ(PlaceSortKey(s("12 Main Street, Toronto")), s("Toronto,Main Street 212"));
    // A leading article in capitals moves to the end of its part.
    EXPECT_EQ(PlaceSortKey(s("THE HAGUE, Netherlands")), s("Netherlands,HAGUE, THE"));
    // A part that is only a number stays as it is; angle brackets stay around the name.
    EXPECT_EQ(PlaceSortKey(s("12, Street")), s("Street,212"));
    EXPECT_EQ(PlaceSortKey(s("<b, a>")), s("<a,b>"));
}

TEST(Places, LongAndEmptyNamesGiveKeysOfTheirOwnSize)
{
    QStringList parts;
    for (int i = 1; i <= 40; ++i)
        parts << QStringLiteral("Level %1").arg(i);
    const QString name = parts.join(QStringLiteral(", "));
    EXPECT_TRUE(ReversedPlace(name).startsWith(s("Level 40, Level 39")));
    EXPECT_EQ(PlaceSortKey(name).count(u','), 39);
    EXPECT_EQ(PlaceSortKey(QString()), QString());
    EXPECT_EQ(PlaceSortKey(s(" , ")), s(","));
}
