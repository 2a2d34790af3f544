/*
 * Checks the tables that give report text and paragraphs their look. Text styles are looked up by
 * number in a sheet built for one text size, where the muted copy of a base style sits a fixed
 * offset after it. Paragraph styles come from a single sheet that takes no size. The tests share
 * no state, so they can run in any order.
 */
#include "report/ReportStyles.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace telvor;

TEST(ReportStyles, MutedCopiesChangeOnlyTheColour)
{
    // Black and BlueGreen both become Grey, so the base colour cannot be worked out from a muted
    // one.
    const struct {
        StyleColour colour, muted;
    } rule[] = {
        {StyleColours::Blue, StyleColours::Olive},      {StyleColours::Purple, StyleColours::Teal},
        {StyleColours::Red, StyleColours::Orange},      {StyleColours::Green, StyleColours::MutedGreen},
        {StyleColours::Black, StyleColours::Grey},      {StyleColours::BlueGreen, StyleColours::Grey},
    };
    for (const auto &r : rule)
        EXPECT_EQ(mutedColour(r.colour), r.muted);

    const TextStyleSheet sheet = textStyleSheet(0);
    for (int n = 0; n < TextStyle::BaseCount; ++n) {
        SCOPED_TRACE(n);
        const TextStyleInfo &style = sheet[n];
        const TextStyleInfo &muted = sheet[n + TextStyle::MutedOffset];
        EXPECT_EQ(muted.name, style.name);
        EXPECT_EQ(muted.colour, mutedColour(style.colour));
        EXPECT_EQ(muted.bold, style.bold);
        EXPECT_EQ(muted.underline, style.underline);
        EXPECT_EQ(muted.underlineOnHover, style.underlineOnHover);
        EXPECT_EQ(muted.link, style.link);
    }
    // The loop only compares the sheet with itself and would pass if a base style and its copy
    // were wrong alike; these fixed values catch that.
    EXPECT_EQ(sheet[TextStyle::Jump].colour, StyleColours::Blue);
    EXPECT_EQ(sheet[TextStyle::Message].colour, StyleColours::Red);
    EXPECT_EQ(sheet[TextStyle::LifeEvent + TextStyle::MutedOffset].colour, StyleColours::MutedGreen);
    EXPECT_EQ(sheet[TextStyle::Heading].name, QStringLiteral("Heading"));
    EXPECT_TRUE(sheet[TextStyle::HeadingJump].bold);
    EXPECT_EQ(sheet[TextStyle::FileJump].link, LinkKind::File);
    EXPECT_EQ(sheet[TextStyle::EMailJump].link, LinkKind::EMail);
}

TEST(ReportStyles, ExactlyTheJumpStylesAreLinks)
{
    // The last six numbers are the first six plus 21 (1 and 22, 16 and 37), since a muted copy
    // keeps the link kind of its base style.
    const QList<int> links = {1, 4, 7, 12, 14, 16, 22, 25, 28, 33, 35, 37};
    const TextStyleSheet sheet = textStyleSheet(0);
    // Starts and ends one step outside the sheet: isLinkStyle must cope with such numbers, while
    // the sheet is indexed only within its range.
    for (int style = -1; style <= TextStyle::Count; ++style) {
        SCOPED_TRACE(style);
        EXPECT_EQ(isLinkStyle(style), links.contains(style));
        if (style >= 0 && style < TextStyle::Count) {
            EXPECT_EQ(sheet[style].link != LinkKind::None, links.contains(style));
        }
    }
    // Name and life-event jumps look like links but are not.
    EXPECT_TRUE(sheet[TextStyle::NameJump].underlineOnHover);
    EXPECT_FALSE(isLinkStyle(TextStyle::NameJump));
    EXPECT_FALSE(isLinkStyle(TextStyle::LifeEventJump));
}

TEST(ReportStyles, SizesFollowTheTextSize)
{
    const struct {
        // Levels -2 to 2 give 10 + level points; 3 and -3 fall back to 10 rather than to the
        // nearest size. Headings add 2, so level 2 gives 14.
        int level, plain;
    } cases[] = {{-2, 8}, {-1, 9}, {0, 10}, {1, 11}, {2, 12}, {3, 10}, {-3, 10}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        const TextStyleSheet sheet = textStyleSheet(c.level);
        for (int style = 0; style < TextStyle::Count; ++style) {
            const bool heading = style >= TextStyle::Heading && style <= TextStyle::HeadingJumpHot;
            EXPECT_EQ(sheet[style].pointSize, heading ? c.plain + 2 : c.plain) << "style " << style;
        }
    }
}

TEST(ReportStyles, ParagraphStylesHangByDepth)
{
    const ParagraphStyleSheet &sheet = paragraphStyleSheet();
    const struct {
        // Left indents grow by 15 a style: style 20 has 36 + 18 * 15 = 306. A negative first line
        // hangs to the left of the rest, so style 3 starts at 51 - 15 = 36.
        int style, firstLine, left;
    } rows[] = {{0, 6, 0},   {1, -30, 36}, {2, -15, 36},  {3, -15, 51},  {20, -15, 306}, {21, 0, 21},
                {22, 0, 36}, {40, 0, 306}, {41, -30, 36}, {42, -30, 51}, {43, 0, 6}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.style);
        EXPECT_EQ(sheet[r.style].firstLineIndent, r.firstLine);
        EXPECT_EQ(sheet[r.style].leftIndent, r.left);
    }
    for (int style = 0; style < ParagraphStyle::Count; ++style)
        EXPECT_EQ(sheet[style].centred, style == ParagraphStyle::Centred) << "style " << style;
}
