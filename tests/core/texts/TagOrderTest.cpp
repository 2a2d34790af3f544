/*
 * Orders tags and message lines by a locale's collation, with or without regard to case. TTagOrder
 * compares two strings, sorts a list handed to it, or keeps its own list, where add() puts each
 * line in its place.
 */
#include "texts/TagOrder.h"

#include <gtest/gtest.h>

using namespace telvor;

namespace {

QStringList words(const char *spaceSeparated)
{
    return QString::fromUtf8(spaceSeparated).split(QLatin1Char(' '));
}

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

} // namespace

TEST(TagOrder, IgnoresCaseAndKeepsEqualItemsInOrder)
{
    const TTagOrder order(kEnglish, false);
    EXPECT_FALSE(order.caseSensitive());
    EXPECT_EQ(order.compare(QStringLiteral("BIRT"), QStringLiteral("birt")), 0);
    QStringList list = words("_UID b NAME A c B name");
    order.sort(list);
    // Equal items keep their input order: b stood before B, and NAME before name.
    EXPECT_EQ(list, words("_UID A b B c NAME name"));
}

TEST(TagOrder, FollowsTheLocaleRatherThanCodeUnits)
{
    const TTagOrder order(kEnglish, false);
    QStringList list = {QStringLiteral("zebra"), QStringLiteral("\u00e9cole"), QStringLiteral("edam"),
                        QStringLiteral("Ecole")};
    order.sort(list);
    // By code units é would come after z and put école last.
    EXPECT_EQ(list, (QStringList{QStringLiteral("Ecole"), QStringLiteral("\u00e9cole"), QStringLiteral("edam"),
                                 QStringLiteral("zebra")}));
}

TEST(TagOrder, CanBeCaseSensitive)
{
    const TTagOrder order(kEnglish, true);
    EXPECT_TRUE(order.caseSensitive());
    EXPECT_NE(order.compare(QStringLiteral("BIRT"), QStringLiteral("birt")), 0);
    // Letters still decide before case: by code units the lower-case b would come after D.
    EXPECT_LT(order.compare(QStringLiteral("birt"), QStringLiteral("DEAT")), 0);
}

TEST(TagOrder, SortedListInsertsInOrder)
{
    TTagOrder order(kEnglish, false);
    for (const char *line : {"** Warning: x", "** Error: b", "** error: a", "** Error: B"})
        order.add(QString::fromUtf8(line));
    // The a decides against the b before case matters. The two b lines are equal, so the later one
    // goes behind.
    EXPECT_EQ(order.items(), (QStringList{QStringLiteral("** error: a"), QStringLiteral("** Error: b"),
                                          QStringLiteral("** Error: B"), QStringLiteral("** Warning: x")}));
    order.clear();
    EXPECT_TRUE(order.items().isEmpty());
}

TEST(TagOrder, TheUsersLocaleByDefaultEvenUnderC)
{
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    const TTagOrder order;
    // The default locale is shared by the whole process, so it is put back before any check runs.
    QLocale::setDefault(saved);
    EXPECT_EQ(order.compare(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
    // Plain code unit order, where é follows e, would reverse this pair.
    EXPECT_LT(order.compare(QStringLiteral("\u00e9a"), QStringLiteral("eb")), 0);
}
