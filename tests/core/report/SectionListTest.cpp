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
