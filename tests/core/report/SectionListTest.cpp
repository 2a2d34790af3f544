#include "report/SectionList.h"

#include "model/ReportRecords.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace telvor;

TEST(SectionList, PositionsOfIdsAndRecordsOfFamilySections)
{
    SectionList list;
    EXPECT_EQ(list.SectionIndexOf(QStringLiteral("H")), 0); // no report

    ReportSectionRec first, second;
    const QStringList ids = {QStringLiteral("H"), QStringLiteral("T"), QStringLiteral("R2@I1@"),
                             QStringLiteral("I2@I1@"), QStringLiteral("B")};
    list.reserve(int(ids.size()));
    for (const QString &id : ids)
        list.append(id);
    list.append(QStringLiteral("T")); // an id met again keeps its first position
    list.setSectionRecord(QStringLiteral("R2@I1@"), &first);
    list.setSectionRecord(QStringLiteral("R2@I1@"), &second);

    EXPECT_EQ(list.size(), 6);
    EXPECT_EQ(list.at(3), QStringLiteral("I2@I1@"));
    EXPECT_EQ(list.SectionIndexOf(QStringLiteral("H")), 0);
    EXPECT_EQ(list.SectionIndexOf(QStringLiteral("T")), 1);
    EXPECT_EQ(list.SectionIndexOf(QStringLiteral("B")), 4);
    EXPECT_EQ(list.SectionIndexOf(QStringLiteral("X")), 0);
    EXPECT_FALSE(list.contains(QStringLiteral("X")));
    EXPECT_EQ(list.sectionRecord(QStringLiteral("R2@I1@")), &first);
    EXPECT_EQ(list.sectionRecord(QStringLiteral("H")), nullptr);

    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.SectionIndexOf(QStringLiteral("B")), 0);
    EXPECT_EQ(list.sectionRecord(QStringLiteral("R2@I1@")), nullptr);
}

// A report has hundreds of thousands of ids: each keeps its first position through the growing of
// the table, ids that differ only late or in length are told apart, and a list filled anew after
// clear() knows only its new ids.
TEST(SectionList, ManyIdsKeepTheirPositionsAsTheListGrows)
{
    SectionList list;
    constexpr int Count = 20000;
    const auto id = [](int n) { return QStringLiteral("I1@I%1@").arg(n); };
    for (int n = 0; n < Count; ++n)
        list.append(id(n));
    for (int n = 0; n < Count; n += 7)
        list.append(id(n)); // met again: keeps the first position
    EXPECT_EQ(list.size(), Count + (Count + 6) / 7);
    for (int n = 0; n < Count; ++n)
        ASSERT_EQ(list.SectionIndexOf(id(n)), n) << n;
    EXPECT_FALSE(list.contains(QStringLiteral("I1@I1@x")));
    EXPECT_FALSE(list.contains(QStringLiteral("I1@I1")));
    EXPECT_TRUE(list.contains(QStringLiteral("I1@I19999@")));

    list.clear();
    list.append(QStringLiteral("H"));
    list.append(id(5));
    EXPECT_EQ(list.SectionIndexOf(id(5)), 1);
    EXPECT_FALSE(list.contains(id(6)));
}
