/*
 * Reads small GEDCOM texts through a ModelLoad and checks what is done once the lines of an input
 * are in: missing records are reported, nameless persons are named, a family without spouses gets
 * a husband, and children and own families are put in date order. The tests then look at the links
 * in the model and at the subjects kept by the log. A link made by one side and confirmed by the
 * other has a combined type such as FAMS_HUSB, and several checks turn on that difference. A namer
 * must be set before the read that needs it.
 */
#include "BuildFixtures.h"

#include "model/DateValidation.h"

#include <gtest/gtest.h>

using namespace telvor;
using namespace telvor::test;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

// Names a nameless person the way the names module does, closely enough to see what it was given:
// a husband by his first child's surname, anyone else by the husband of the first parents' family.
QString testNamer(const Indi &person)
{
    // Takes the text between the first two slashes, so "Ann /Baker/" gives "Baker". A name without
    // slashes gives an empty string, which the loops below skip.
    auto surnameOf = [](const Indi *p) { return p->GedcomNames.toString().section(u'/', 1, 1); };
    // Looks at the first own family alone. HUSB and FAMS_HUSB both count, so the person is treated
    // as a husband whether or not his own record confirms the link.
    if (person.FamS && (person.FamS->LinkType == TIndiFamLink::HUSB || person.FamS->LinkType == TIndiFamLink::FAMS_HUSB)) {
        for (const TIndiFam *child = person.FamS->LinkToFam->Chil; child; child = child->NextIndiLink)
            if (!surnameOf(child->LinkToIndi).isEmpty())
                return QStringLiteral("?\?\?/") + surnameOf(child->LinkToIndi) + u'/';
    }
    // Reached also by a husband whose children have no surname. The first spouse with a surname
    // decides, whichever sex the link gives.
    if (person.FamC) {
        for (const TIndiFam *spouse = person.FamC->LinkToFam->Spou; spouse; spouse = spouse->NextIndiLink)
            if (!surnameOf(spouse->LinkToIndi).isEmpty())
                return QStringLiteral("?\?\?/") + surnameOf(spouse->LinkToIndi) + u'/';
    }
    return QStringLiteral("?\?\?/?\?\?/");
}

// F9 is pointed to before I7 in the text, yet the person comes first among the subjects. The
// subject of a person ends in a space because the name that would follow is empty.
TEST(PostReadChecks, MissingRecordsAreReportedByTheirSubject)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMS @F9@\n"
                                    "0 @F1@ FAM\n1 WIFE @I1@\n1 CHIL @I7@\n")));
    EXPECT_EQ(load.log.subjects(s("~MMISSID")), (QStringList{s("INDI @I7@ "), s("FAM @F9@")}));
    // A referred-to record stays in the model without data.
    ASSERT_NE(load.person("1@I7@"), nullptr);
    EXPECT_FALSE(load.person("1@I7@")->HasData);
    for (const RecordingLog::Entry &entry : load.log.entries) {
        if (entry.key == u"~MMISSID") {
            EXPECT_EQ(entry.line, 0); // no input line: the subject is echoed instead
        }
    }
}

TEST(PostReadChecks, NamelessPersonsAreNamedByThePluggedInNamer)
{
    ModelLoad load;
    int asked = 0;
    load.builder.setNamelessNamer([&](const Indi &person) {
        ++asked;
        return testNamer(person);
    });
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Ann /Baker/\n1 FAMC @F1@\n"
                                    "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n")));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(load.person("1@I1@")->GedcomNames, u"?\?\?/Baker/");
}

// The husband's key is the family's key with "-1" added inside the id. His link has the confirmed
// type from the start, so the checks for one-sided links stay silent, and the namer finds Tom's
// surname through it.
TEST(PostReadChecks, AFamilyWithoutSpousesGetsAGeneratedHusband)
{
    ModelLoad load;
    load.builder.setNamelessNamer(testNamer);
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 NAME Tom /Field/\n1 FAMC @F1@\n"
                                    "0 @I2@ INDI\n1 NAME Ann /Field/\n1 FAMC @F1@\n"
                                    "0 @F1@ FAM\n1 CHIL @I1@\n1 CHIL @I2@\n")));
    const Fam *family = load.family("1@F1@");
    ASSERT_NE(family->Spou, nullptr);
    const Indi *husband = family->Spou->LinkToIndi;
    EXPECT_EQ(husband->IndiKey, u"1@F1-1@");
    EXPECT_FALSE(husband->HasData);
    EXPECT_EQ(family->Spou->LinkType, TIndiFamLink::FAMS_HUSB);
    EXPECT_EQ(husband->GedcomNames, u"?\?\?/Field/");
    // The generated husband has no data, just like a record that is pointed to but absent, and
    // still must not be reported as missing.
    EXPECT_EQ(load.log.count(s("~MMISSID")), 0);
    EXPECT_EQ(load.log.count(s("~MHUSBWIFE")) + load.log.count(s("~MFAMS")), 0);
}

// F1 counts by its marriage in 1900, F2 by a birth in 1890. F3 has neither, but its wife died in
// 1895, so it too must come before F1. F2 and F3 keep their order, which gives F2, F3, F1.
TEST(PostReadChecks, OwnFamiliesAreOrderedByMarriageOrFirstBirth)
{
    const QString body = QStringLiteral("0 @I1@ INDI\n1 NAME Al /Moe/\n1 FAMS @F1@\n1 FAMS @F2@\n1 FAMS @F3@\n"
                                        "0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE 1900\n"
                                        "0 @F2@ FAM\n1 HUSB @I1@\n1 CHIL @I5@\n"
                                        "0 @I5@ INDI\n1 BIRT\n2 DATE 1890\n1 FAMC @F2@\n"
                                        "0 @F3@ FAM\n1 HUSB @I1@\n1 WIFE @I6@\n"
                                        "0 @I6@ INDI\n1 DEAT\n2 DATE 1895\n1 FAMS @F3@\n");
    ModelLoad load;
    load.read(gedcom(body));
    // The same text becomes input 2, with keys starting with "2". Its persons and families must be
    // ordered without touching those of input 1.
    load.read(gedcom(body));
    for (const char *key : {"1@I1@", "2@I1@"}) {
        const QString input = QString::fromUtf8(key).left(1);
        EXPECT_EQ(ownFamilyKeys(load.person(key)),
                  (QStringList{input + s("@F2@"), input + s("@F3@"), input + s("@F1@")}));
    }
    // Every input reports the moves, the first one included.
    const QStringList expected{
        s("INDI @I1@ Al /Moe/ has FAMS @F1@ married or child birth 1900 after a following FAMS @F2@ married or child birth 1890"),
        s("INDI @I1@ Al /Moe/ has FAMS @F1@ married or child birth 1900 after a spouse of a following FAMS @F3@ died 1895")};
    // Subjects carry the id without the input number, so both inputs leave the same text twice.
    EXPECT_EQ(load.log.subjects(s("~MFAMSORD")), (QStringList{expected[0], expected[0]}));
    EXPECT_EQ(load.log.subjects(s("~MFAMSOR2")), (QStringList{expected[1], expected[1]}));
}

// I3 (ABT 1901) and I4 (1903) both move ahead of I1 (1905), which gives one message for each pair.
// The approximate date takes part like an exact one, while I2 has no date, is not reported and
// ends up last.
TEST(PostReadChecks, ChildrenAreOrderedByBirth)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @F1@ FAM\n1 HUSB @I9@\n1 CHIL @I1@\n1 CHIL @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n"
                                    "0 @I9@ INDI\n1 FAMS @F1@\n"
                                    "0 @I1@ INDI\n1 NAME A /X/\n1 BIRT\n2 DATE 1905\n1 FAMC @F1@\n"
                                    "0 @I2@ INDI\n1 NAME B /X/\n1 FAMC @F1@\n"
                                    "0 @I3@ INDI\n1 NAME C /X/\n1 BIRT\n2 DATE ABT 1901\n1 FAMC @F1@\n"
                                    "0 @I4@ INDI\n1 NAME D /X/\n1 BIRT\n2 DATE 1903\n1 FAMC @F1@\n")));
    EXPECT_EQ(childKeys(load.family("1@F1@")), (QStringList{s("1@I3@"), s("1@I4@"), s("1@I1@"), s("1@I2@")}));
    EXPECT_EQ(load.log.subjects(s("~MCHILORD")),
              (QStringList{s("FAM @F1@ CHIL @I1@ A /X/ 1905 is born after CHIL @I3@ C /X/ ABT 1901"),
                           s("FAM @F1@ CHIL @I1@ A /X/ 1905 is born after CHIL @I4@ D /X/ 1903")}));
}

// Ann confirms her link and is reported just for her sex. I2 and I3 are named by the family but do
// not point back, giving ~MHUSBWIFE and ~MCHIL. I4 points to the family twice without being named
// there, giving ~MFAMS and ~MFAMC.
TEST(PostReadChecks, SpousesOfTheWrongSexAndLinksNotConfirmed)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
                                    "0 @I1@ INDI\n1 NAME Ann /A/\n1 SEX F\n1 FAMS @F1@\n"
                                    "0 @I2@ INDI\n1 NAME Bob /B/\n1 SEX M\n"
                                    "0 @I3@ INDI\n1 NAME Cy /C/\n"
                                    "0 @I4@ INDI\n1 NAME Di /D/\n1 FAMS @F1@\n1 FAMC @F1@\n")));
    EXPECT_EQ(load.log.subjects(s("~MHUSBFEMA")),
              QStringList{s("FAM @F1@ - HUSB @I1@ Ann /A/ - WIFE @I2@ Bob /B/")});
    EXPECT_EQ(load.log.subjects(s("~MWIFEMALE")),
              QStringList{s("FAM @F1@ - WIFE @I2@ Bob /B/ - HUSB @I1@ Ann /A/")});
    EXPECT_EQ(load.log.subjects(s("~MHUSBWIFE")), QStringList{s("FAM @F1@, INDI @I2@ Bob /B/")});
    EXPECT_EQ(load.log.subjects(s("~MFAMS")), QStringList{s("FAM @F1@, INDI @I4@ Di /D/")});
    EXPECT_EQ(load.log.subjects(s("~MCHIL")), QStringList{s("FAM @F1@, INDI @I3@ Cy /C/")});
    EXPECT_EQ(load.log.subjects(s("~MFAMC")), QStringList{s("FAM @F1@, INDI @I4@ Di /D/")});
}

// I3 has no FAMC line and would normally give ~MCHIL, but the missing I8 stands before it in the
// list of children and ends the listing. The two missing records are I8 and I9.
TEST(PostReadChecks, ListingStopsAtAMissingPerson)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @F1@ FAM\n1 CHIL @I8@\n1 CHIL @I3@\n1 HUSB @I9@\n0 @I3@ INDI\n")));
    EXPECT_EQ(load.log.count(s("~MCHIL")), 0);
    EXPECT_EQ(load.log.count(s("~MHUSBWIFE")), 0);
    EXPECT_EQ(load.log.count(s("~MMISSID")), 2);
}

// Two husbands and a wife give the message about spouses in general; two of one kind without the
// other give the more specific one. All three persons point to F1, so in the last two cases one of
// them is linked from the person's side alone and is left out of the subject.
TEST(PostReadChecks, TooManySpouses)
{
    struct Case {
        const char *links;
        const char *key;
        const char *subject;
    };
    const Case cases[] = {
        {"1 HUSB @I1@\n1 HUSB @I2@\n1 WIFE @I3@\n", "~MMANYSPOU", "FAM @F1@, INDI @I1@ , INDI @I2@ , INDI @I3@ "},
        {"1 HUSB @I1@\n1 HUSB @I2@\n", "~MMANYHUSB", "FAM @F1@, INDI @I1@ , INDI @I2@ "},
        {"1 WIFE @I1@\n1 WIFE @I3@\n", "~MMANYWIFE", "FAM @F1@, INDI @I1@ , INDI @I3@ "},
    };
    for (const Case &c : cases) {
        ModelLoad load;
        load.read(gedcom(QStringLiteral("0 @F1@ FAM\n") + s(c.links) +
                         QStringLiteral("0 @I1@ INDI\n1 FAMS @F1@\n0 @I2@ INDI\n1 FAMS @F1@\n0 @I3@ INDI\n1 FAMS @F1@\n")));
        EXPECT_EQ(load.log.subjects(s(c.key)), QStringList{s(c.subject)}) << c.links;
        // The three messages exclude each other: a family gets the one that fits best and no
        // second one.
        EXPECT_EQ(load.log.count(s("~MMANYSPOU")) + load.log.count(s("~MMANYHUSB")) + load.log.count(s("~MMANYWIFE")), 1);
    }
}

// Input 1 leaves I1 missing, and the later inputs define an I1 of their own, which does not fill
// that gap. If each read checked the whole model again, the message would be repeated up to ten
// times. Keys are texts, so "10@I1@" shares its first character with "1@I1@" and must not be taken
// for input 1.
TEST(PostReadChecks, OnlyTheRecordsOfTheInputJustReadAreChecked)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @F1@ FAM\n1 CHIL @I1@\n")));
    const int first = load.log.count(s("~MMISSID"));
    for (int i = 2; i <= 10; ++i)
        load.read(gedcom(QStringLiteral("0 @I1@ INDI\n")));
    // Inputs 2 … 10 have nothing missing; input 10's keys sort between input 1's and input 2's.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(load.log.count(s("~MMISSID")), 1);
}

TEST(PostReadChecks, LongListsStayCheap)
{
    // One family with many children listed in the reverse of the order the persons came, and one
    // person with many families: every link is confirmed by a move, and the last child listed is
    // the eldest.
    constexpr int children = 20000;
    QString text = QStringLiteral("0 @I0@ INDI\n1 NAME P /Q/\n");
    for (int f = 1; f <= children / 10; ++f)
        text += QStringLiteral("1 FAMS @F%1@\n").arg(f);
    // Child 1 is born in 1000. The others run from 1599 for child 2 down to 1100 for child 20000,
    // with up to 40 sharing a year, so the list written below from 20000 down to 1 is already in
    // order except for its last entry.
    for (int c = 1; c <= children; ++c)
        text += QStringLiteral("0 @I%1@ INDI\n1 BIRT\n2 DATE %2\n1 FAMC @F1@\n").arg(c).arg(c == 1 ? 1000 : 1100 + (children - c) / 40);
    text += QStringLiteral("0 @F1@ FAM\n1 HUSB @I0@\n");
    for (int c = children; c >= 1; --c)
        text += QStringLiteral("1 CHIL @I%1@\n").arg(c);
    for (int f = 2; f <= children / 10; ++f)
        text += QStringLiteral("0 @F%1@ FAM\n1 HUSB @I0@\n").arg(f);
    ModelLoad load;
    load.read(gedcom(text));
    const Fam *family = load.family("1@F1@");
    const QStringList keys = childKeys(family);
    ASSERT_EQ(keys.size(), children);
    EXPECT_EQ(keys.first(), u"1@I1@");
    // Child 20000 was listed first and must now directly follow the eldest, since the rest keep
    // their order.
    EXPECT_EQ(keys[1], QStringLiteral("1@I%1@").arg(children));
    QString previous;
    for (const TIndiFam *link = family->Chil; link; link = link->NextIndiLink) {
        EXPECT_EQ(link->LinkType, TIndiFamLink::FAMC_CHIL);
        // Equal dates are allowed because children share birth years. The first comparison is with
        // a null string, which sorts before any date.
        EXPECT_LE(previous, link->LinkToIndi->Birthdate);
        previous = link->LinkToIndi->Birthdate;
    }
    EXPECT_EQ(ownFamilyKeys(load.person("1@I0@")).size(), children / 10);
    EXPECT_EQ(load.log.count(s("~MDUPLINK")), 0);
    // The eldest moved before each of the others once.
    // The eldest travels back over all the others in one move, reported once.
    EXPECT_EQ(load.log.count(s("~MCHILORD")), 1);
}

} // namespace
