#include "LoadedReportFixture.h"

using namespace telvor;
using namespace telvor::test;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

// Ann, whose surname is not given, married Bob; both have dated and placed events.
const QByteArray kCouple = "0 HEAD\n1 CHAR UTF-8\n"
                           "0 @I1@ INDI\n1 NAME Ann //\n1 SEX F\n1 BIRT Y\n1 OCCU Weaver\n"
                           "0 @I2@ INDI\n1 NAME Bob /Smith/\n1 SEX M\n1 BIRT\n2 DATE 3 MAR 1900\n2 PLAC Leeds\n"
                           "1 FAMS @F1@\n"
                           "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 MARR\n2 DATE 1925\n2 PLAC York\n"
                           "0 TRLR\n";

class PersonEntryTexts : public LoadedReportFixture {
protected:
    QString whole() { return report({s("@I2@")}, true).join(u'\n'); }
};

} // namespace

// The entry writers keep texts they use on every line (labels, name placeholders, "to", "known") in
// themselves: a text the user changes between two reports shows in the second one.
TEST_F(PersonEntryTexts, ATextChangedBetweenReportsShowsInTheNextOne)
{
    struct Case {
        const char *key;
        const char *changed;
        const char *before; // in the first report, not in the second
        const char *after;  // in the second report
    };
    const Case cases[] = {
        {"BIRT", "Born", "Birth: in Leeds", "Born: in Leeds"},
        {"OCCU", "Trade", "Occupation: Weaver", "Trade: Weaver"},
        {"~NONAME2", "Nobody", "Ann (???) Smith", "Ann (Nobody) Smith"},
        {"~WTO", "towards", "Marriage: to wife:", "Marriage: towards wife:"},
        {"~TKNOWN", "happened", "Birth: Confirmed", "Born: happened"},
    };
    load({kCouple});
    const QString first = whole();
    for (const Case &c : cases)
        table.SetCustomText(s(c.key), s(c.changed), true);
    const QString second = whole();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(first.contains(s(c.before)));
        EXPECT_FALSE(second.contains(s(c.before)));
        EXPECT_TRUE(second.contains(s(c.after)));
    }
}

// A tag switched off mutes its lines in the next report, with the lines below it.
TEST_F(PersonEntryTexts, ATagSwitchedOffBetweenReportsIsMutedInTheNextOne)
{
    load({kCouple});
    EXPECT_TRUE(whole().contains(s("Occupation: Weaver")));
    switchOff(s("OCCU"));
    EXPECT_FALSE(whole().contains(s("Weaver")));
}
