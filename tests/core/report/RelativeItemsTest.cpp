#include "../model/HandBuiltModel.h"

#include "model/DateValidation.h"
#include "report/RelativeItems.h"
#include "report/Survivors.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace telvor;

namespace {

QString date(const char *text) { return validateDate(QString::fromUtf8(text)).value; }

} // namespace

// From birth, or the year 100, to death, or the birth year plus the "would have been" age.
TEST(LifetimeWindow, RunsFromBirthToDeathOrTheAgeTheDeadWouldHaveReached)
{
    struct Case {
        const char *birth;
        const char *death;
        const char *start;
        const char *end; // empty: no end
    };
    const Case cases[] = {
        {"5 MAR 1870", "1 JAN 1940", "5 MAR 1870", "1 JAN 1940"},
        {"5 MAR 1870", "", "5 MAR 1870", "1950"},
        {"ABT 1870", "", "ABT 1870", "1950"},
        {"@#DJULIAN@ 1700", "", "@#DJULIAN@ 1700", "1780"},
        {"050 B.C.", "", "050 B.C.", "030"},
        {"100 B.C.", "", "100 B.C.", "021 B.C."},
        {"040", "", "040", "120"},
        {"@#DHEBREW@ 5660", "", "@#DHEBREW@ 5660", ""}, // a Hebrew year is no Gregorian year
        {"", "1 JAN 1940", "0100", "1 JAN 1940"},
        {"", "", "0100", ""},
        {"(unknown)", "", "0100", ""},
    };
    test::HandBuiltModel built;
    // A writer's windows remember the years they met: each case is asked twice of the same one.
    LifetimeWindows windows(80);
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            Indi *person = built.person("1@I1@", "Al /Fox/");
            person->Birthdate = built.model.StoreText(*c.birth == '(' ? QString::fromUtf8(c.birth) : date(c.birth));
            person->Deathdate = built.model.StoreText(date(c.death));
            for (const LifetimeWindow &window : {LifetimeWindowOf(*person, 80), windows.of(*person)}) {
                EXPECT_EQ(window.start, date(c.start)) << c.birth;
                EXPECT_EQ(window.end, *c.end ? date(c.end) : QString()) << c.birth << " " << c.death;
            }
        }
    }
}

// The spouse at a date: the marriage not yet ended by a divorce or the spouse's death, before the
// first marriage that comes after the date.
TEST(SpouseAt, TakesTheMarriageInForceAtTheDate)
{
    test::HandBuiltModel built;
    Indi *tom = built.person("1@T@", "Tom /Kay/", u'M');
    Indi *ann = built.person("1@A@", "Ann /Orr/", u'F');
    Indi *eve = built.person("1@E@", "Eve /Ash/", u'F');
    Indi *bea = built.person("1@B@", "Bea /Pym/", u'F');
    ann->Deathdate = built.model.StoreText(date("1940"));
    Fam *first = built.couple("1@F1@", tom, ann, true);
    Fam *second = built.couple("1@F2@", tom, eve, true);
    Fam *third = built.couple("1@F3@", tom, bea, true);
    first->MarriageDate = built.model.StoreText(date("1920"));
    second->MarriageDate = built.model.StoreText(date("1945"));
    second->DivorceDate = built.model.StoreText(date("1948"));
    third->MarriageDate = built.model.StoreText(date("1950"));
    EXPECT_EQ(SpouseAt(*tom, date("1930")), ann);
    EXPECT_EQ(SpouseAt(*tom, date("1942")), nullptr); // widowed
    EXPECT_EQ(SpouseAt(*tom, date("1946")), eve);
    EXPECT_EQ(SpouseAt(*tom, date("1949")), nullptr); // divorced
    EXPECT_EQ(SpouseAt(*tom, date("1960")), bea);
    EXPECT_EQ(SpouseAt(*tom, date("1910")), nullptr); // before the first marriage
    EXPECT_EQ(SpouseAt(*eve, date("1960")), nullptr);
}
