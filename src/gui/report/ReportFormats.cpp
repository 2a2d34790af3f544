/*
 * Turns the report's style sheets into Qt formats. The character formats are computed once for a
 * text size, while hover and block formats are built on each call. Style and section numbers are
 * stored as properties in the formats, from which styleOf() and sectionOf() read them back.
 */
#include "ReportFormats.h"

#include <QColor>
#include <QFont>

namespace telvor::gui {

namespace {

QColor toColor(StyleColour colour) { return QColor(colour.red, colour.green, colour.blue); }

} // namespace

ReportFormats::ReportFormats(int textSizeLevel) : m_level(textSizeLevel)
{
    const TextStyleSheet sheet = textStyleSheet(textSizeLevel);
    // The style number is also the array index, which text() relies on.
    for (int style = 0; style < TextStyle::Count; ++style) {
        const TextStyleInfo &info = sheet[size_t(style)];
        QTextCharFormat &format = m_text[size_t(style)];
        format.setFontFamilies({reportFontFamily()});
        format.setFontPointSize(info.pointSize);
        format.setFontWeight(info.bold ? QFont::Bold : QFont::Normal);
        format.setFontUnderline(info.underline);
        format.setForeground(toColor(info.colour));
        format.setProperty(ReportProperty::Style, style);
    }
}

const QTextCharFormat &ReportFormats::text(int style) const
{
    // Both -1 and Count fall back to Normal, so hover() may ask for style + 1 even for the last
    // style.
    return m_text[size_t(style >= 0 && style < TextStyle::Count ? style : TextStyle::Normal)];
}

QTextCharFormat ReportFormats::hover(int style) const
{
    // Each link style is followed by its hot look, in the plain and in the muted half alike.
    QTextCharFormat format;
    // Only underline and colour are set, so laying this over a link leaves its font and size
    // alone. Hovering style n takes the colour of n + 1.
    const QTextCharFormat &hot = text(style + 1);
    format.setFontUnderline(true);
    format.setForeground(hot.foreground());
    return format;
}

QTextBlockFormat ReportFormats::paragraph(int paragraphStyle, int sectionPosition) const
{
    const ParagraphStyleSheet &sheet = paragraphStyleSheet();
    const ParagraphStyleInfo &info =
        sheet[size_t(paragraphStyle >= 0 && paragraphStyle < ParagraphStyle::Count ? paragraphStyle
                                                                                    : ParagraphStyle::PlainLeft)];
    QTextBlockFormat format;
    format.setAlignment(info.centred ? Qt::AlignHCenter : Qt::AlignLeft);
    format.setLeftMargin(info.leftIndent);
    format.setTextIndent(info.firstLineIndent);
    format.setProperty(ReportProperty::Section, sectionPosition);
    return format;
}

} // namespace telvor::gui
