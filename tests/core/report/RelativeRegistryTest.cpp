#include "report/RelativeRegistry.h"

#include "model/Records.h"
#include "texts/CustomTextTable.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <vector>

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

TEST(RelativeRegistry, EachEntryNumbersItsOwnClassesAfterClear)
{
    // One registry serves every entry: words and numbers of one entry must not leak into the next.
    CustomTextTable texts;
    texts.rebuild();
    RelativeRegistry registry(texts);
    Indi self, sonA, sonB, daughter, mother;
    sonA.Sex = sonB.Sex = u'M';
    daughter.Sex = mother.Sex = u'F';

    registry.Register(self, QStringLiteral("I"));
    registry.Register(sonA, QStringLiteral("C"));
    registry.Register(sonB, QStringLiteral("C"));
    registry.PrepareWords();
    EXPECT_EQ(registry.RelationLabel(sonB), QStringLiteral("son 1"));
    EXPECT_EQ(registry.RelationLabel(sonA), QStringLiteral("son 2"));
    registry.clear();

    // The next entry: one son alone is not numbered; the same people now have other relations.
    registry.Register(sonA, QStringLiteral("I"));
    registry.Register(sonB, QStringLiteral("O"));
    registry.Register(daughter, QStringLiteral("C"));
    registry.Register(self, QStringLiteral("P"));
    registry.Register(mother, QStringLiteral("P"));
    EXPECT_EQ(registry.CodeOf(self), QStringLiteral("P")); // no sex letter
    EXPECT_EQ(registry.CodeOf(mother), QStringLiteral("PF"));
    registry.PrepareWords();
    EXPECT_EQ(registry.RelationLabel(sonB), QStringLiteral("older brother"));
    EXPECT_EQ(registry.RelationLabel(daughter), QStringLiteral("daughter"));
    EXPECT_EQ(registry.RelationLabel(mother), QStringLiteral("mother"));
    registry.clear();
    EXPECT_EQ(registry.RelationLabel(sonB), QString());
    EXPECT_EQ(registry.CodeOf(sonB), QString());
}

TEST(RelativeRegistry, ALargeFamilyKeepsEveryCodeAsTheRegistryGrows)
{
    // An entry with hundreds of relatives: each keeps its first code while the registry grows, a second
    // registration is refused, and after clear nobody is registered until registered again.
    CustomTextTable texts;
    texts.rebuild();
    RelativeRegistry registry(texts);
    std::vector<Indi> people(300);
    for (size_t i = 0; i < people.size(); ++i) {
        people[i].Sex = i % 2 ? u'M' : u'F';
        ASSERT_TRUE(registry.Register(people[i], i % 3 ? QStringLiteral("C") : QStringLiteral("H")));
    }
    for (size_t i = 0; i < people.size(); ++i) {
        EXPECT_FALSE(registry.Register(people[i], QStringLiteral("S")));
        EXPECT_EQ(registry.CodeOf(people[i]), QString(i % 3 ? u'C' : u'H') + (i % 2 ? u'M' : u'F'));
    }
    EXPECT_EQ(registry.relatives().size(), people.size());
    registry.clear();
    for (const Indi &person : people)
        EXPECT_EQ(registry.CodeOf(person), QString());
    EXPECT_TRUE(registry.Register(people[7], QStringLiteral("P")));
    EXPECT_EQ(registry.CodeOf(people[7]), QStringLiteral("PM"));
    EXPECT_EQ(registry.CodeOf(people[8]), QString());
}
