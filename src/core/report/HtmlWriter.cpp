/*
 * Turns paragraphs, text items and rule tables into the markup of one web page, appended piece by
 * piece to m_out. Opening the document writes the head with the style sheet, the begin, write and
 * end methods then fill the body, and closing ends it. The style numbers in the class names tie
 * the body to the sheet, so both sides must number the styles alike. Whether the current paragraph
 * is a rule is remembered from its beginning to its end, so these two calls must come in pairs.
 */
#include "HtmlWriter.h"

#include "ExportLinks.h"

namespace telvor {

namespace {

// These must be the marks that MaskedEMailAddress puts into an address, because EMailLinkAddress
// finds the parts of the address by splitting at them.
const QString MaskedAt = QStringLiteral("/@/");
const QString MaskedDot = QStringLiteral("/./");
// What stays of an address part in the e-mail link besides the unreserved characters.
const QByteArray EMailPartKeep = QByteArrayLiteral("!$*+=,;");

// Each channel takes two hexadecimal digits with a leading zero, so red 255, green 8 and blue 0
// give "#ff0800"; without the padding the digits would shift into another channel.
QString colourName(StyleColour colour)
{
    return QStringLiteral("#%1%2%3")
        .arg(colour.red, 2, 16, QLatin1Char('0'))
        .arg(colour.green, 2, 16, QLatin1Char('0'))
        .arg(colour.blue, 2, 16, QLatin1Char('0'));
}

// Builds the table at compile time, indexed by the character. Both kinds of quotes are in it, so
// the same table serves element text and quoted attributes.
constexpr TextEscapes htmlEscapes()
{
    TextEscapes escapes;
    escapes.ascii[u'&'] = "&amp;";
    escapes.ascii[u'<'] = "&lt;";
    escapes.ascii[u'>'] = "&gt;";
    escapes.ascii[u'"'] = "&quot;";
    escapes.ascii[u'\''] = "&#39;";
    escapes.ascii[u'\t'] = "<span class=\"tab\">\t</span>";
    escapes.ascii[u'\n'] = "<br>";
    return escapes;
}

constexpr TextEscapes HtmlEscapes = htmlEscapes();

} // namespace

void HtmlWriter::appendEscaped(ExportBuffer &out, QStringView text)
{
    out.appendText(text, HtmlEscapes);
}

// The result already holds character references, so it must be written as it is: escaping it again
// would turn their ampersands into text and break the link.
QString HtmlWriter::EMailLinkAddress(const QString &itemText)
{
    const QString masked = MaskedEMailAddress(ExportableText(itemText).trimmed());
    QString address = QStringLiteral("&#109;&#97;&#105;&#108;&#116;&#111;&#58;");
    const QStringList atParts = masked.split(MaskedAt);
    for (qsizetype i = 0; i < atParts.size(); ++i) {
        // The mark goes before each part except the first. The parts "ann", "example" and "com"
        // thus give "ann", "%40", "example", the reference for the full stop, and "com".
        if (i > 0)
            address += QLatin1StringView("%40");
        const QStringList dotParts = atParts[i].split(MaskedDot);
        for (qsizetype j = 0; j < dotParts.size(); ++j) {
            if (j > 0)
                address += QLatin1StringView("&#x2E;");
            // Each part is encoded on its own and the marks are added outside it, so the encoding
            // cannot change the percent sign of "%40" or the references.
            address += PercentEncodedAddress(dotParts[j], EMailPartKeep);
        }
    }
    return address;
}

// The body rule carries the font, colour and size of the plain style, which is what lets writeText
// leave plain text without a class. The two loops then write a rule for each text style and each
// paragraph style, numbered as the writing methods number them.
QString HtmlWriter::styleSheet() const
{
    // Plain text is the page's own: it is written without a span of its own (most text is plain).
    const TextStyleInfo &plain = textStyles()[TextStyle::Normal];
    QString sheet = QLatin1StringView("<style>\n"
                               "body { font-family: ") +
             reportFontFamily() +
             QStringLiteral(", sans-serif; color: %1; font-size: %2pt; }\n").arg(colourName(plain.colour)).arg(plain.pointSize) +
             QLatin1StringView("p { margin: 0; }\n"
                               "hr { margin: 0.3em 0; }\n"
                               "table.rule { width: 100%; border: 0; border-collapse: collapse; }\n"
                               "table.rule td { border: 0; padding: 0; vertical-align: middle; }\n"
                               ".tab { white-space: pre; }\n"
                               "a { text-decoration: none; }\n");
    const TextStyleSheet &styles = textStyles();
    for (int n = 0; n < TextStyle::Count; ++n) {
        const TextStyleInfo &style = styles[size_t(n)];
        sheet += QStringLiteral(".t%1 { color: %2; font-size: %3pt; font-weight: %4; text-decoration: %5; }\n")
                     .arg(n)
                     .arg(colourName(style.colour))
                     .arg(style.pointSize)
                     .arg(style.bold ? QLatin1StringView("bold") : QLatin1StringView("normal"))
                     .arg(style.underline ? QLatin1StringView("underline") : QLatin1StringView("none"));
        // The selector names the link element, so text of the same style that is not a link does
        // not react to the pointer.
        if (style.underlineOnHover)
            sheet += QStringLiteral("a.t%1:hover { text-decoration: underline; color: %2; }\n")
                         .arg(n)
                         .arg(colourName(StyleColours::Purple));
    }
    const ParagraphStyleSheet &paragraphs = paragraphStyleSheet();
    for (int n = 0; n < ParagraphStyle::Count; ++n) {
        const ParagraphStyleInfo &style = paragraphs[size_t(n)];
        // The first line's indent counts from the left padding: a left indent of 40 with a
        // first-line indent of −20 starts the first line at 20 and the following lines at 40.
        sheet += QStringLiteral(".p%1 { padding-left: %2px; text-indent: %3px; text-align: %4; }\n")
                     .arg(n)
                     .arg(style.leftIndent)
                     .arg(style.firstLineIndent)
                     .arg(style.centred ? QLatin1StringView("center") : QLatin1StringView("left"));
    }
    sheet += QLatin1StringView("</style>\n");
    return sheet;
}

// The base class must open the document before anything is appended; if that fails, no head is
// written. The head is flushed at once, and the result of that flush is the result of opening.
bool HtmlWriter::openDocument(const QString &path)
{
    if (!StreamedExportWriter::openDocument(path))
        return false;
    m_out.append("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
    appendEscaped(m_out, info().title);
    m_out.append("</title>\n");
    m_out.appendUtf8(styleSheet());
    m_out.append("</head>\n<body>\n");
    return flushSection();
}

bool HtmlWriter::closeDocument()
{
    // The closing tags must be in the buffer before the base class closes the document.
    m_out.append("</body>\n</html>\n");
    return StreamedExportWriter::closeDocument();
}

void HtmlWriter::beginParagraph(const ParagraphStart &start)
{
    m_rule = start.rule;
    // The anchors stand before the paragraph or rule element, as a rule element cannot hold
    // content of its own.
    for (const QString &anchor : start.anchors) {
        m_out.append("<a id=\"");
        appendEscaped(m_out, anchor);
        m_out.append("\"></a>");
    }
    if (m_rule) {
        m_out.append("<hr>\n");
        return;
    }
    m_out.append("<p class=\"p");
    // The number is kept within the styles the sheet defines, so −1 becomes 0 and a number past
    // the end becomes the last style.
    m_out.appendNumber(qBound(0, start.style, ParagraphStyle::Count - 1));
    m_out.append("\">");
}

void HtmlWriter::endParagraph(bool empty, bool)
{
    // A rule opened no paragraph element in beginParagraph, so there is none to close here.
    if (m_rule)
        return;
    // An empty paragraph is an empty line, as in the report view.
    if (empty)
        m_out.append("<br>");
    m_out.append("</p>\n");
}

void HtmlWriter::writeText(const WorkAreaItem &item, const Link &link)
{
    if (link.kind == Link::Kind::None) {
        // The body rule sets neither weight nor underline, so plain text goes without a span only
        // while the plain style has neither; otherwise it needs its class to show them.
        if (item.style == TextStyle::Normal && !textStyles()[TextStyle::Normal].bold
            && !textStyles()[TextStyle::Normal].underline) {
            appendEscaped(m_out, item.text);
            return;
        }
        m_out.append("<span class=\"t");
        m_out.appendNumber(item.style);
        m_out.append("\">");
        appendEscaped(m_out, item.text);
        m_out.append("</span>");
        return;
    }
    QString address; // the link address of a file or web link, which may come to nothing
    if (link.kind == Link::Kind::Address) {
        // The address is worked out before any part of the link element is written. If it comes to
        // nothing, the item is written again without a link, so its text is kept.
        address = ExportFileLinkAddress(item.text);
        if (address.isEmpty()) {
            writeText(item, Link{});
            return;
        }
    }
    m_out.append("<a class=\"t");
    m_out.appendNumber(item.style);
    m_out.append("\" href=\"");
    switch (link.kind) {
    case Link::Kind::Section:
        // Position 12 gives "#A12", which leads to the element whose id is "A12"; the anchor names
        // must keep this form.
        m_out.append("#A");
        m_out.appendNumber(link.position);
        break;
    case Link::Kind::Address:
        appendEscaped(m_out, address);
        break;
    case Link::Kind::EMail:
        m_out.appendUtf8(EMailLinkAddress(item.text));
        break;
    case Link::Kind::None:
        break;
    }
    m_out.append("\">");
    appendEscaped(m_out, link.kind == Link::Kind::EMail ? MaskedEMailAddress(item.text) : item.text);
    m_out.append("</a>");
}

void HtmlWriter::writeTab(const WorkAreaItem &item)
{
    // The item's style class gives the look and the tab class keeps the white space, without which
    // a browser would show the tab as a plain blank.
    m_out.append("<span class=\"t");
    m_out.appendNumber(item.style);
    m_out.append(" tab\">\t</span>");
}

// The list of widths is not needed here, since beginCell writes each cell's width on the cell
// itself.
void HtmlWriter::beginTable(const std::vector<int> &)
{
    m_out.append("<table class=\"rule\"><tr>");
}

void HtmlWriter::beginCell(int, int percent)
{
    m_out.append("<td style=\"width: ");
    m_out.appendNumber(percent);
    m_out.append("%\">");
}

void HtmlWriter::endCell() { m_out.append("</td>"); }

void HtmlWriter::endTable() { m_out.append("</tr></table>\n"); }

} // namespace telvor
