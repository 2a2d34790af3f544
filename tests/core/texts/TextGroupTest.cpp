/*
 * Sorts text keys into groups by their first characters and gives each group its caption, its key
 * row and whether its print flag is shown.
 */
#include "texts/TextGroup.h"

#include <gtest/gtest.h>

using namespace telvor;

TEST(TextGroup, ByTheFirstCharactersOfTheKey)
{
    // After ~, the letters H, X, P and M each lead to a group of their own, while ~WAND, ~DJAN and
    // a bare ~ go to TextToDisplay. The keys without ~ or $ are tags, with or without a dot or
    // underscore.
    const struct {
        const char *key;
        TextGroup group;
        const char *caption;
        const char *row;
        bool printShown;
    } cases[] = {
        {"BIRT", TextGroup::Tag, "", "", false},
        {"HEAD.SOUR", TextGroup::Tag, "", "", false},
        {"_MILT.DATE", TextGroup::Tag, "", "", false},
        {"~HTOR", TextGroup::Contents, "Contents", "+Contents", true},
        {"~XGEN", TextGroup::ExtraInfo, "Extra Info", "+ExtraInfo", true},
        {"~POLD", TextGroup::PossibleProblems, "Possible Data Problems", "+PossibleProblems", true},
        {"$SF", TextGroup::Relatives, "Relatives for Life Events", "+Relatives", false},
        {"~MDUPID", TextGroup::LogMessage, "", "", false},
        {"~WAND", TextGroup::TextToDisplay, "Text to Display", "+TextToDisplay", false},
        {"~DJAN", TextGroup::TextToDisplay, "Text to Display", "+TextToDisplay", false},
        {"~", TextGroup::TextToDisplay, "Text to Display", "+TextToDisplay", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const TextGroup g = textGroupOf(QString::fromUtf8(c.key));
        EXPECT_EQ(g, c.group);
        // Tag and LogMessage have an empty caption and row, which callers must allow for.
        EXPECT_EQ(textGroupCaption(g), QString::fromUtf8(c.caption));
        EXPECT_EQ(textGroupKeyRow(g), QString::fromUtf8(c.row));
        EXPECT_EQ(textGroupShowsPrintFlag(g), c.printShown);
    }
}
