/*
 * Loads small texts in two older forms of GEDCOM into a model and checks the persons, families and
 * links that come out. A SYST line in the header marks the first form, where links may stand one
 * level below their line; the second has two-letter tags and no family membership for some
 * children. Both rely on links being settled after the whole text is read, since records refer to
 * others further down. Keys in the expectations carry the input number in front, so @I1@ of the
 * first input is 1@I1@.
 */
#include "BuildFixtures.h"

#include "model/DateValidation.h"

#include <gtest/gtest.h>

using namespace telvor;
using namespace telvor::test;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

TEST(Gedcom20, LinksWrittenOneLevelDown)
{
    ModelLoad load;
    // @I3@ names @I2@ as its older sibling before the record of @I2@ is read, and @F1@ follows all
    // the persons that refer to it, so neither link can be completed on its own line.
    load.read(QStringLiteral("0 HEAD\n1 SYST X\n"
                             "0 @I1@ INDI\n1 NAME A /X/\n1 FAMI\n2 RFN @F1@\n"
                             "0 @I3@ INDI\n1 NAME C /X/\n1 PARE\n2 RFN @F1@\n1 SIBL\n2 OLD @I2@\n"
                             "0 @I2@ INDI\n1 NAME B /X/\n1 PARE\n2 RFN @F1@\n3 NOTE kept\n"
                             "0 @I5@ INDI\n1 SIBL\n2 OLD @I3@\n"
                             "0 @F1@ FAM\n1 HUSB\n2 RFN @I1@\n2 OTHE @F2@\n1 CHIL\n2 YOUN @I3@\n"
                             "0 @F2@ FAM\n1 WIFE @I6@\n"
                             "0 EOF\n"));
    const Fam *f1 = load.family("1@F1@");
    ASSERT_NE(f1, nullptr);
    // FAMI in the person and HUSB in the family state the same link, which must give one spouse
    // entry and not two.
    EXPECT_EQ(spouseKeys(f1), QStringList{s("1@I1@")});
    EXPECT_EQ(f1->Spou->LinkType, TIndiFamLink::FAMS_HUSB);
    // The older sibling goes before the person and counts as confirmed.
    EXPECT_EQ(childKeys(f1), (QStringList{s("1@I2@"), s("1@I3@")}));
    EXPECT_EQ(f1->Chil->LinkType, TIndiFamLink::FAMC_CHIL);
    // The line below RFN stays with the link as its detail and keeps its own level 3.
    EXPECT_EQ(f1->Chil->IndiDetail(), u"3 NOTE kept");
    EXPECT_EQ(f1->Chil->NextIndiLink->LinkType, TIndiFamLink::FAMC_CHIL);
    // The spouse's other family.
    EXPECT_EQ(ownFamilyKeys(load.person("1@I1@")), (QStringList{s("1@F1@"), s("1@F2@")}));
    // A person without parents' family has nowhere to place an older sibling.
    EXPECT_EQ(load.person("1@I5@")->FamC, nullptr);
    // PARE and YOUN both tie @I3@ to @F1@, yet the family is listed once.
    EXPECT_EQ(parentFamilyKeys(load.person("1@I3@")), QStringList{s("1@F1@")});
    // Link lines are no citations.
    EXPECT_EQ(load.citation(QStringLiteral("1@F1@")), nullptr);
    EXPECT_EQ(load.citation(QStringLiteral("1@I2@")), nullptr);
}

TEST(Gedcom20, AnOlderSiblingOnlyNamedThereJoinsTheFamily)
{
    ModelLoad load;
    load.read(QStringLiteral("0 HEAD\n1 SYST X\n"
                             "0 @I2@ INDI\n1 PARE\n2 RFN @F1@\n1 SIBL\n2 OLD @I1@\n"
                             "0 @I1@ INDI\n"
                             "0 @F1@ FAM\n1 HUSB @I9@\n0 @I9@ INDI\n1 FAMS @F1@\n0 EOF\n"));
    const Fam *f1 = load.family("1@F1@");
    EXPECT_EQ(childKeys(f1), (QStringList{s("1@I1@"), s("1@I2@")}));
    // The record of @I1@ names no family itself, so its link stays the one-sided CHIL. In the test
    // above the sibling had a PARE line of its own and got FAMC_CHIL.
    EXPECT_EQ(f1->Chil->LinkType, TIndiFamLink::CHIL);
}

// Shared by the tests below. @I3@ and @I4@ name each other with FY, which makes a circle. @I5@ has
// two parents and @I8@ only a father, none of them tied to a fitting family record. @F1@ leads on
// to @F2@ through HO.
const char *const gedcom1File =
    "0HH\n"
    "0 @I1@ II\n1 NM SMITH, JOHN\n1 SX M\n1 BD 19000115\n1 BP LEEDS\n1 OF @F1@\n1 OC @I3@\n"
    "0 @I2@ II\n1 NM JONES, MARY\n1 SX F\n1 OF @F1@\n1 OC @I3@\n1 DD 19600000\n"
    "0 @I3@ II\n1 NM SMITH, ANN\n1 FA @I1@\n1 MO @I2@\n1 BD 19210000\n1 FY @I4@\n1 MY @I4@\n"
    "0 @I4@ II\n1 NM SMITH, TOM\n1 FA @I1@\n1 MO @I2@\n1 BD 19230300\n1 FY @I3@\n"
    "0 @I5@ II\n1 NM BROWN\n1 FA @I6@\n1 MO @I7@\n"
    "0 @I6@ II\n1 NM BROWN, BILL\n1 SX M\n"
    "0 @I7@ II\n1 NM GREEN, SUE\n1 SX F\n"
    "0 @I8@ II\n1 NM WHITE, AL\n1 FA @I1@\n"
    "0 @F1@ FI\n1 HU @I1@\n1 WF @I2@\n1 MD 19190600\n1 PM YORK\n1 HO @F2@\n"
    "0 @F2@ FI\n1 HU @I1@\n1 WF @I9@\n"
    "0 @I9@ II\n1 NM BLACK, EVE\n1 OF @F2@\n"
    "0 ND\n";

TEST(Gedcom1, PersonsNamesAndEvents)
{
    ModelLoad load;
    load.read(s(gedcom1File));
    const Indi *john = load.person("1@I1@");
    ASSERT_NE(john, nullptr);
    // The surname comes first in the text and is moved behind the comma's second part; a name
    // without a comma, as for @I5@, is taken as surname alone.
    EXPECT_EQ(john->GedcomNames, u"JOHN /SMITH/");
    EXPECT_EQ(load.person("1@I5@")->GedcomNames, u"/BROWN/");
    EXPECT_EQ(john->Sex, QChar(u'M'));
    const QString born = validateDate(QStringLiteral("15 JAN 1900")).value;
    EXPECT_EQ(john->Birthdate, born);
    EXPECT_EQ(john->Birthplace, u"LEEDS");
    // The date and place lines of one event become one event.
    EXPECT_TRUE(eventTexts(john->EventLines).contains(QStringLiteral("1 BIRT | 2 DATE ") + born + QStringLiteral(" | 2 PLAC LEEDS")))
        << eventTexts(john->EventLines).join(u'\n').toStdString();
    // Zeros stand for parts not known: 19600000 keeps only the year, and 19190600 below keeps
    // month and year.
    EXPECT_EQ(load.person("1@I2@")->Deathdate, validateDate(QStringLiteral("1960")).value);
    const Fam *f1 = load.family("1@F1@");
    EXPECT_EQ(f1->MarriageDate, validateDate(QStringLiteral("JUN 1919")).value);
    EXPECT_TRUE(f1->Married);
    ASSERT_NE(load.citation(QStringLiteral("0YORK")), nullptr);
}

TEST(Gedcom1, FamiliesAndChildrenAreMadeAtTheEnd)
{
    ModelLoad load;
    load.read(s(gedcom1File));
    const Fam *f1 = load.family("1@F1@");
    EXPECT_EQ(spouseKeys(f1), (QStringList{s("1@I1@"), s("1@I2@")}));
    for (const TIndiFam *link = f1->Spou; link; link = link->NextIndiLink)
        EXPECT_TRUE(link->LinkType == TIndiFamLink::FAMS_HUSB || link->LinkType == TIndiFamLink::FAMS_WIFE);
    // The oldest child, then the younger ones; a chain that runs in a circle ends.
    EXPECT_EQ(childKeys(f1), (QStringList{s("1@I3@"), s("1@I4@")}));
    EXPECT_EQ(f1->Chil->LinkType, TIndiFamLink::FAMC_CHIL);
    // Parents without a family record get one keyed by their ids, both confirmed.
    const Fam *made = load.family("1@KI6LI7@");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->HasData);
    EXPECT_EQ(spouseKeys(made), (QStringList{s("1@I6@"), s("1@I7@")}));
    EXPECT_EQ(made->Spou->LinkType, TIndiFamLink::FAMS_HUSB);
    EXPECT_EQ(childKeys(made), QStringList{s("1@I5@")});
    // The key holds just the ids that are there: K with I6 and L with I7 above, K with I1 alone
    // here.
    const Fam *fatherOnly = load.family("1@KI1@");
    ASSERT_NE(fatherOnly, nullptr);
    EXPECT_EQ(childKeys(fatherOnly), QStringList{s("1@I8@")});
    // The husband's own families: the one named and the next one the family names, linked last first.
    EXPECT_EQ(ownFamilyKeys(load.person("1@I1@")), (QStringList{s("1@KI1@"), s("1@F2@"), s("1@F1@")}));
    EXPECT_EQ(load.log.count(s("~MDUPLINK")), 0);
    // Counts cannot cancel out, so a sum of 0 means that none of the four messages was logged.
    EXPECT_EQ(load.log.count(s("~MHUSBWIFE")) + load.log.count(s("~MFAMS")) + load.log.count(s("~MCHIL")) +
                  load.log.count(s("~MFAMC")),
              0);
}

} // namespace
