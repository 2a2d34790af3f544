#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// The report's style sheet as data: the text styles every item is written in (0–20 and their muted
// copies 21–41) and the paragraph styles (0–43). Writers pass style numbers; the screen view and the
// format writers turn them into fonts, colours and indents from these tables.
namespace telvor {

namespace TextStyle {
enum : int {
    Normal = 0,
    Jump = 1,
    JumpHot = 2,
    Heading = 3,
    HeadingJump = 4,
    HeadingJumpHot = 5,
    Subheading = 6,
    SubHeadingJump = 7,
    SubHeadingJumpHot = 8,
    Name = 9,
    NameJump = 10,
    NameJumpHot = 11,
    PlaceJump = 12,
    PlaceJumpHot = 13,
    FileJump = 14,
    FileJumpHot = 15,
    EMailJump = 16,
    EMailJumpHot = 17,
    Message = 18,
    LifeEvent = 19,
    LifeEventJump = 20,
};
// Style n + MutedOffset is style n in muted colours: what belongs to a tag or record whose print flag
// is off, or that nothing refers to. Writers carry the offset (0 or MutedOffset) and add it.
constexpr int MutedOffset = 21;
constexpr int BaseCount = 21;
constexpr int Count = 2 * BaseCount;
} // namespace TextStyle

namespace ParagraphStyle {
enum : int {
    Centred = 0,    // headings
    FirstLevel = 1, // hanging entries of the first level
    WideHanging = 41,
    WideHangingDeeper = 42,
    PlainLeft = 43,
};
constexpr int Count = 44;
constexpr int BaseMargin = 6; // pixels
constexpr int Step = 15;      // pixels per depth
// Hanging entries at depth 2 to 20.
constexpr int hangingAtDepth(int depth) { return depth; }
// Continuation lines at depth 1 to 20.
constexpr int continuationAtDepth(int depth) { return depth + 20; }
} // namespace ParagraphStyle

struct StyleColour {
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    friend bool operator==(StyleColour, StyleColour) = default;
};

namespace StyleColours {
constexpr StyleColour Black{0, 0, 0};
constexpr StyleColour Blue{0, 0, 255};
constexpr StyleColour Purple{128, 0, 128}; // also the hover colour of links
constexpr StyleColour Red{255, 0, 0};
constexpr StyleColour Green{0, 128, 0};
constexpr StyleColour BlueGreen{0, 143, 191};
constexpr StyleColour Olive{128, 128, 0};
constexpr StyleColour Teal{0, 128, 128};
constexpr StyleColour Orange{255, 140, 0};
constexpr StyleColour MutedGreen{64, 128, 64};
constexpr StyleColour Grey{128, 128, 128};
} // namespace StyleColours

// What clicking an item of a style does.
enum class LinkKind : quint8 {
    None,    // not hover-sensitive, not clickable
    Section, // opens the section of the item's location record
    File,    // opens a file or web address (the item's text)
    EMail,   // starts an e-mail to the item's text
};

struct TextStyleInfo {
    QString name;
    StyleColour colour;
    bool bold = false;
    bool underline = false;        // always
    bool underlineOnHover = false; // only while the pointer is over it
    LinkKind link = LinkKind::None;
    int pointSize = 0;
};

struct ParagraphStyleInfo {
    int firstLineIndent = 0; // relative to the left indent; negative for hanging entries
    int leftIndent = 0;
    bool centred = false;
};

using TextStyleSheet = std::array<TextStyleInfo, TextStyle::Count>;
using ParagraphStyleSheet = std::array<ParagraphStyleInfo, ParagraphStyle::Count>;

// Every text style is in this font family, with Unicode text.
QString reportFontFamily();

// The point size of plain text for a text size level: 8, 9, 10, 11, 12 for −2 … 2; 10 otherwise.
int pointSizeForTextSize(int level);

// The 42 text styles at a text size level: every style in the plain size except Heading,
// HeadingJump and HeadingJumpHot, two points larger; their muted copies take the plain size.
TextStyleSheet textStyleSheet(int textSizeLevel);

// The colour of a style's muted copy: blue → olive, purple → teal, red → orange, green → muted
// green, anything else → grey.
StyleColour mutedColour(StyleColour colour);

// The 44 paragraph styles, built from the base margin and the step.
const ParagraphStyleSheet &paragraphStyleSheet();

constexpr bool isMutedStyle(int style) { return style >= TextStyle::MutedOffset; }

// True for the styles that react to the pointer and open something when clicked: 1, 4, 7, 12, 14,
// 16 and their muted copies.
bool isLinkStyle(int style);

} // namespace telvor
