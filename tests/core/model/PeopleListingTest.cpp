/*
 * Checks the people listing as whole tab-separated lines, so that row order, name forms and life
 * dates are compared together. A fixture builds a small family model in memory before each test
 * and passes it to peopleListing with a text source that supplies the placeholder names. One test
 * runs with the texts as set up, the other first switches off a single text and looks at the rows
 * this moves.
 */
#include "model/PeopleListing.h"

#include "model/DateValidation.h"

#include "HandBuiltModel.h"
#include "MapTextSource.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace telvor;
using telvor::test::HandBuiltModel;
using telvor::test::MapTextSource;

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Stores the value validateDate yields rather than the typed text, as the model's dates would
// otherwise skip that step.
QString date(const char *text)
{
    return validateDate(u8(text)).value;
}

QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList result;
    for (const char *text : texts)
        result << u8(text);
    return result;
}

// People whose key order, name order and case-insensitive order all differ.
class PeopleListingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Indi *john = hand.person("1@I1@", "John /Young/", u'M');
        // With a birth alone the row ends in "1845"; Anna's death alone gives "-1900", where the
        // dash marks the missing birth.
        john->Birthdate = hand.model.StoreText(date("ABT 1845"));
        Indi *anna = hand.person("1@I2@", "Anna /de Vries/", u'F');
        anna->Deathdate = hand.model.StoreText(date("1900"));
        Indi *mary = hand.person("1@I3@", "Mary /Smith/", u'F');
        mary->Birthdate = hand.model.StoreText(date("12 MAR 1850"));
        mary->Deathdate = hand.model.StoreText(date("1920"));
        // This marriage is what lists Mary under Young, as "Mary (Smith) Young".
        hand.couple("1@F1@", john, mary, true);
        hand.person("1@I9@", "Tom /Smith/", u'M');
        // Same name as 1@I9@, so the key decides: 1@I10@ comes first because "1" sorts before "9".
        hand.person("1@I10@", "Tom /Smith/", u'M');
        hand.person("2@I1@", "/Smith/");
        hand.person("10@I1@", "");
    }

    HandBuiltModel hand;
    MapTextSource texts{{"~NONAME1", "???"}, {"~NONAME2", "???"}};
};

} // namespace

TEST_F(PeopleListingTest, OrderedBySortTextThenKey)
{
    // Ordinal order: the placeholder before letters, capitals before "de Vries", equal names by key.
    EXPECT_EQ(peopleListing(hand.model, texts), lines({
                                                     "10@I1@\t\t???\t???\t",
                                                     "2@I1@\tSmith\tSmith\tSmith\t",
                                                     "1@I10@\tTom Smith\tSmith\tTom Smith\t",
                                                     "1@I9@\tTom Smith\tSmith\tTom Smith\t",
                                                     "1@I1@\tJohn Young\tYoung\tJohn Young\t1845",
                                                     "1@I3@\tMary (Smith) Young\tYoung\tMary Young\t1850-1920",
                                                     "1@I2@\tAnna de Vries\tde Vries\tAnna de Vries\t-1900",
                                                 }));
}

TEST_F(PeopleListingTest, WithoutMarriedNamesTheWifeSortsUnderHerOwnName)
{
    texts.setPrinted(u8("~XMNAME"), false);
    const QStringList listed = peopleListing(hand.model, texts);
    // Stops the test here on a wrong size, before the fixed indexes below are read.
    ASSERT_EQ(listed.size(), 7);
    // Mary joins the Smiths ahead of the bare "Smith" row, in line with "Mary Smith" < "Smith" <
    // "Tom Smith". The four Smiths fill rows 1 to 4, which leaves John at 5.
    EXPECT_EQ(listed[1], u8("1@I3@\tMary Smith\tSmith\tMary Smith\t1850-1920"));
    EXPECT_EQ(listed[5], u8("1@I1@\tJohn Young\tYoung\tJohn Young\t1845"));
}
