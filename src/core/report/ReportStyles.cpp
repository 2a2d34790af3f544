/*
 * Builds the report's text and paragraph styles from a compact table and a few indent formulas. A
 * text sheet is made anew for each requested size, writing every base style together with its
 * muted copy MutedOffset places further on, whereas the paragraph sheet does not depend on the
 * size and is built once and shared. Link behaviour is looked up in the same base table, so a
 * style and its muted copy agree on it.
 */
#include "ReportStyles.h"

namespace telvor {

namespace {

// A row's position in BaseStyles is its style number, so the rows must stay in the order of the
// TextStyle constants; the name plays no part in the lookup.
struct BaseStyleRow {
    const char *name;
    StyleColour colour;
    bool bold;
    bool underline;
    bool underlineOnHover;
    LinkKind link;
    bool larger; // two points above the plain size
};

using namespace StyleColours;
constexpr LinkKind No = LinkKind::None;
constexpr LinkKind Go = LinkKind::Section;

// clang-format off
constexpr BaseStyleRow BaseStyles[TextStyle::BaseCount] = {
    // name                 colour     bold   underl. on hover link             larger
    {"Normal text",         Black,     false, false,  false,   No,              false},
    {"Jump",                Blue,      false, false,  true,    Go,              false},
    {"Jump Hot",            Black,     false, true,   false,   No,              false},
    {"Heading",             Black,     true,  false,  false,   No,              true },
    {"HeadingJump",         Blue,      true,  false,  true,    Go,              true },
    {"HeadingJumpHot",      Purple,    true,  true,   false,   No,              true },
    {"Subheading",          Black,     true,  false,  false,   No,              false},
    {"SubHeadingJump",      Blue,      true,  false,  true,    Go,              false},
    {"SubHeadingJumpHot",   Purple,    true,  true,   false,   No,              false},
    {"Name",                Black,     true,  false,  false,   No,              false},
    {"NameJump",            Blue,      false, false,  true,    No,              false},
    {"NameJumpHot",         Purple,    false, true,   false,   No,              false},
    {"PlaceJump",           Blue,      false, false,  true,    Go,              false},
    {"PlaceJumpHot",        Purple,    false, true,   false,   No,              false},
    {"FileJump",            Blue,      false, false,  true,    LinkKind::File,  false},
    {"FileJumpHot",         Purple,    false, true,   false,   No,              false},
    {"EMailJump",           Blue,      false, false,  true,    LinkKind::EMail, false},
    {"EMailJumpHot",        Purple,    false, true,   false,   No,              false},
    {"Message",             Red,       false, false,  false,   No,              false},
    {"LifeEvent",           Green,     false, false,  false,   No,              false},
    {"LifeEventJump",       BlueGreen, false, false,  true,    No,              false},
};
// clang-format on

ParagraphStyleSheet buildParagraphStyles()
{
    using namespace ParagraphStyle;
    // The assignments below cover all 44 entries: 0 and 1 singly, 2 to 20 hanging, 21 to 40
    // continuation, 41 to 43 singly.
    ParagraphStyleSheet sheet{};
    sheet[Centred] = {BaseMargin, 0, true};
    sheet[FirstLevel] = {-2 * Step, 2 * Step + BaseMargin, false};
    // At depth 3 the left indent is 3 * 15 + 6 = 51 and the first line starts 15 to its left, at
    // 36, which is where the wrapped lines of depth 2 begin.
    for (int depth = 2; depth <= 20; ++depth)
        sheet[hangingAtDepth(depth)] = {-Step, depth * Step + BaseMargin, false};
    for (int depth = 1; depth <= 20; ++depth)
        sheet[continuationAtDepth(depth)] = {0, depth * Step + BaseMargin, false};
    sheet[WideHanging] = {-2 * Step, 2 * Step + BaseMargin, false};
    // Wrapped lines stand at 51 and the first line at 21, one step further in than for
    // WideHanging.
    sheet[WideHangingDeeper] = {-2 * Step, 3 * Step + BaseMargin, false};
    sheet[PlainLeft] = {0, BaseMargin, false};
    return sheet;
}

} // namespace

QString reportFontFamily() { return QStringLiteral("Arial"); }

int pointSizeForTextSize(int level)
{
    // Level 2 gives 12 points; a level outside the range, such as 5, gives the default 10 instead
    // of the nearest limit.
    return level >= -2 && level <= 2 ? 10 + level : 10;
}

StyleColour mutedColour(StyleColour colour)
{
    if (colour == Blue)
        return Olive;
    if (colour == Purple)
        return Teal;
    if (colour == Red)
        return Orange;
    if (colour == Green)
        return MutedGreen;
    // Black and BlueGreen end up here, so muted plain text and muted life event links share one
    // grey.
    return Grey;
}

TextStyleSheet textStyleSheet(int textSizeLevel)
{
    const int plain = pointSizeForTextSize(textSizeLevel);
    TextStyleSheet sheet;
    for (int n = 0; n < TextStyle::BaseCount; ++n) {
        const BaseStyleRow &row = BaseStyles[n];
        TextStyleInfo &style = sheet[n];
        style.name = QString::fromLatin1(row.name);
        style.colour = row.colour;
        style.bold = row.bold;
        style.underline = row.underline;
        style.underlineOnHover = row.underlineOnHover;
        style.link = row.link;
        style.pointSize = row.larger ? plain + 2 : plain;

        // Copied only after the base style is complete, then changed in colour and size. At level
        // 0 Heading has 12 points and its muted copy 10.
        TextStyleInfo &muted = sheet[n + TextStyle::MutedOffset];
        muted = style;
        muted.colour = mutedColour(row.colour);
        muted.pointSize = plain;
    }
    return sheet;
}

const ParagraphStyleSheet &paragraphStyleSheet()
{
    // Built on the first call; the returned reference stays valid until the program ends.
    static const ParagraphStyleSheet sheet = buildParagraphStyles();
    return sheet;
}

bool isLinkStyle(int style)
{
    // Checked before indexing, because a negative or too large number would read outside the
    // table.
    if (style < 0 || style >= TextStyle::Count)
        return false;
    // The remainder leads a muted style back to its base row: 25 % 21 = 4, HeadingJump. NameJump
    // is underlined on hover but has no link kind, so it gives false.
    return BaseStyles[style % TextStyle::MutedOffset].link != LinkKind::None;
}

} // namespace telvor
