#include "report/RelativeRegistry.h"

#include "model/Records.h"
#include "texts/CustomTextTable.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace telvor;

TEST(RelativeRegistry, SiblingsAreNumberedAroundThePersonInTheOrderWritten)
{
    CustomTextTable texts;
    texts.rebuild();
    RelativeRegistry registry(texts);
    Indi self, olderA, olderB, younger, father, wife;
    olderA.Sex = olderB.Sex = father.Sex = u'M';
    younger.Sex = wife.Sex = u'F';
    EXPECT_TRUE(registry.Register(self, QStringLiteral("I")));
    EXPECT_TRUE(registry.Register(father, QStringLiteral("P")));
    EXPECT_TRUE(registry.Register(olderA, QStringLiteral("O")));
    EXPECT_TRUE(registry.Register(olderB, QStringLiteral("O")));
    EXPECT_TRUE(registry.Register(younger, QStringLiteral("Y")));
    EXPECT_TRUE(registry.Register(wife, QStringLiteral("S")));
    EXPECT_FALSE(registry.Register(wife, QStringLiteral("J"))); // keeps the first code
    EXPECT_EQ(registry.CodeOf(wife), QStringLiteral("SF"));
    registry.PrepareWords();

    EXPECT_EQ(registry.RelationLabel(olderB), QStringLiteral("older brother 1"));
    EXPECT_EQ(registry.RelationLabel(olderA), QStringLiteral("older brother 2"));
    EXPECT_EQ(registry.RelationLabel(younger), QStringLiteral("younger sister 4"));
    EXPECT_EQ(registry.RelationLabel(olderB), QStringLiteral("older brother 1")); // numbered once
    EXPECT_EQ(registry.RelationLabel(father), QStringLiteral("father"));
    EXPECT_EQ(registry.RelationLabel(wife), QStringLiteral("wife"));
    Indi stranger;
    EXPECT_EQ(registry.RelationLabel(stranger), QString());
}
