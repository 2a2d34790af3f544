#pragma once

#include "report/ReportStyles.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <array>

namespace telvor::gui {

// The report's style sheet as Qt text formats: one character format per text style (0–41) at the
// chosen text size, and one block format per paragraph style (0–43). Every piece of text the view
// shows carries its style number and its location tag in its character format, and every paragraph
// the position of the section it belongs to, so that the view can tell links, sections and hover
// looks apart without a side table.
namespace ReportProperty {
enum : int {
    Style = QTextFormat::UserProperty + 1,    // int: the text style of a piece of text
    Tag = QTextFormat::UserProperty + 2,      // int: the location tag of a piece of text
    Section = QTextFormat::UserProperty + 3,  // int: the section position of a paragraph
};
}

class ReportFormats {
public:
    // Formats at a text size level (−2 … 2).
    explicit ReportFormats(int textSizeLevel = 0);

    int textSizeLevel() const { return m_level; }
    // Plain text's point size: the line step of the view's scroll bar.
    int pointSize() const { return pointSizeForTextSize(m_level); }

    // The character format of a style (out-of-range styles read as plain text), without tag.
    const QTextCharFormat &text(int style) const;
    // The look of a link style while the pointer is over it: its "hot" companion.
    QTextCharFormat hover(int style) const;
    // The block format of a paragraph style (out-of-range styles read as plain left-aligned).
    QTextBlockFormat paragraph(int paragraphStyle, int sectionPosition) const;

    static int styleOf(const QTextCharFormat &format) { return format.intProperty(ReportProperty::Style); }
    static int tagOf(const QTextCharFormat &format)
    {
        return format.hasProperty(ReportProperty::Tag) ? format.intProperty(ReportProperty::Tag) : -1;
    }
    static int sectionOf(const QTextBlockFormat &format)
    {
        return format.hasProperty(ReportProperty::Section) ? format.intProperty(ReportProperty::Section) : -1;
    }

private:
    int m_level;
    std::array<QTextCharFormat, TextStyle::Count> m_text;
};

} // namespace telvor::gui
