#include "HtmlWriter.h"

#include "ExportLinks.h"

namespace telvor {

namespace {

const QString MaskedAt = QStringLiteral("/@/");
const QString MaskedDot = QStringLiteral("/./");
// What stays of an address part in the e-mail link besides the unreserved characters.
const QByteArray EMailPartKeep = QByteArrayLiteral("!$*+=,;");

QString colourName(StyleColour colour)
{
    return QStringLiteral("#%1%2%3")
        .arg(colour.red, 2, 16, QLatin1Char('0'))
        .arg(colour.green, 2, 16, QLatin1Char('0'))
        .arg(colour.blue, 2, 16, QLatin1Char('0'));
}

} // namespace

void HtmlWriter::appendEscaped(QString &out, const QString &text)
{
    const QString clean = ExportableText(text);
    const QChar *data = clean.constData();
    const qsizetype size = clean.size();
    qsizetype run = 0; // the start of the characters that stand as they are
    for (qsizetype i = 0; i < size; ++i) {
        QLatin1StringView replacement;
        switch (data[i].unicode()) {
        case u'&':
            replacement = QLatin1StringView("&amp;");
            break;
        case u'<':
            replacement = QLatin1StringView("&lt;");
            break;
        case u'>':
            replacement = QLatin1StringView("&gt;");
            break;
        case u'"':
            replacement = QLatin1StringView("&quot;");
            break;
        case u'\'':
            replacement = QLatin1StringView("&#39;");
            break;
        case u'\t':
            replacement = QLatin1StringView("<span class=\"tab\">\t</span>");
            break;
        case u'\n':
            replacement = QLatin1StringView("<br>");
            break;
        default:
            continue;
        }
        out.append(data + run, i - run);
        out += replacement;
        run = i + 1;
    }
    out.append(data + run, size - run);
}

QString HtmlWriter::EMailLinkAddress(const QString &itemText)
{
    const QString masked = MaskedEMailAddress(ExportableText(itemText).trimmed());
    QString address = QStringLiteral("&#109;&#97;&#105;&#108;&#116;&#111;&#58;");
    const QStringList atParts = masked.split(MaskedAt);
    for (qsizetype i = 0; i < atParts.size(); ++i) {
        if (i > 0)
            address += QLatin1StringView("%40");
        const QStringList dotParts = atParts[i].split(MaskedDot);
        for (qsizetype j = 0; j < dotParts.size(); ++j) {
            if (j > 0)
                address += QLatin1StringView("&#x2E;");
            address += PercentEncodedAddress(dotParts[j], EMailPartKeep);
        }
    }
    return address;
}

void HtmlWriter::appendStyleSheet()
{
    m_out += QLatin1StringView("<style>\n"
                               "body { font-family: ") +
             reportFontFamily() +
             QLatin1StringView(", sans-serif; }\n"
                               "p { margin: 0; }\n"
                               "hr { margin: 0.3em 0; }\n"
                               "table.rule { width: 100%; border: 0; border-collapse: collapse; }\n"
                               "table.rule td { border: 0; padding: 0; vertical-align: middle; }\n"
                               ".tab { white-space: pre; }\n"
                               "a { text-decoration: none; }\n");
    const TextStyleSheet &styles = textStyles();
    for (int n = 0; n < TextStyle::Count; ++n) {
        const TextStyleInfo &style = styles[size_t(n)];
        m_out += QStringLiteral(".t%1 { color: %2; font-size: %3pt; font-weight: %4; text-decoration: %5; }\n")
                     .arg(n)
                     .arg(colourName(style.colour))
                     .arg(style.pointSize)
                     .arg(style.bold ? QLatin1StringView("bold") : QLatin1StringView("normal"))
                     .arg(style.underline ? QLatin1StringView("underline") : QLatin1StringView("none"));
        if (style.underlineOnHover)
            m_out += QStringLiteral("a.t%1:hover { text-decoration: underline; color: %2; }\n")
                         .arg(n)
                         .arg(colourName(StyleColours::Purple));
    }
    const ParagraphStyleSheet &paragraphs = paragraphStyleSheet();
    for (int n = 0; n < ParagraphStyle::Count; ++n) {
        const ParagraphStyleInfo &style = paragraphs[size_t(n)];
        m_out += QStringLiteral(".p%1 { padding-left: %2px; text-indent: %3px; text-align: %4; }\n")
                     .arg(n)
                     .arg(style.leftIndent)
                     .arg(style.firstLineIndent)
                     .arg(style.centred ? QLatin1StringView("center") : QLatin1StringView("left"));
    }
    m_out += QLatin1StringView("</style>\n");
}

bool HtmlWriter::openDocument(const QString &path)
{
    if (!StreamedExportWriter::openDocument(path))
        return false;
    m_out += QLatin1StringView("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
    appendEscaped(m_out, info().title);
    m_out += QLatin1StringView("</title>\n");
    appendStyleSheet();
    m_out += QLatin1StringView("</head>\n<body>\n");
    return flushSection();
}

bool HtmlWriter::closeDocument()
{
    m_out += QLatin1StringView("</body>\n</html>\n");
    return StreamedExportWriter::closeDocument();
}

void HtmlWriter::beginParagraph(const ParagraphStart &start)
{
    m_rule = start.rule;
    for (const QString &anchor : start.anchors) {
        m_out += QLatin1StringView("<a id=\"");
        appendEscaped(m_out, anchor);
        m_out += QLatin1StringView("\"></a>");
    }
    if (m_rule) {
        m_out += QLatin1StringView("<hr>\n");
        return;
    }
    m_out += QLatin1StringView("<p class=\"p");
    AppendNumber(m_out, qBound(0, start.style, ParagraphStyle::Count - 1));
    m_out += QLatin1StringView("\">");
}

void HtmlWriter::endParagraph(bool empty, bool)
{
    if (m_rule)
        return;
    // An empty paragraph is an empty line, as in the report view.
    if (empty)
        m_out += QLatin1StringView("<br>");
    m_out += QLatin1StringView("</p>\n");
}

void HtmlWriter::writeText(const WorkAreaItem &item, const Link &link)
{
    if (link.kind == Link::Kind::None) {
        m_out += QLatin1StringView("<span class=\"t");
        AppendNumber(m_out, item.style);
        m_out += QLatin1StringView("\">");
        appendEscaped(m_out, item.text);
        m_out += QLatin1StringView("</span>");
        return;
    }
    QString address; // the escaped link address of a file or web link, which may come to nothing
    if (link.kind == Link::Kind::Address) {
        const QString target = ExportFileLinkAddress(item.text);
        if (target.isEmpty()) {
            writeText(item, Link{});
            return;
        }
        address.reserve(target.size());
        appendEscaped(address, target);
    }
    m_out += QLatin1StringView("<a class=\"t");
    AppendNumber(m_out, item.style);
    m_out += QLatin1StringView("\" href=\"");
    switch (link.kind) {
    case Link::Kind::Section:
        m_out += QLatin1StringView("#A");
        AppendNumber(m_out, link.position);
        break;
    case Link::Kind::Address:
        m_out += address;
        break;
    case Link::Kind::EMail:
        m_out += EMailLinkAddress(item.text);
        break;
    case Link::Kind::None:
        break;
    }
    m_out += QLatin1StringView("\">");
    appendEscaped(m_out, link.kind == Link::Kind::EMail ? MaskedEMailAddress(item.text) : item.text);
    m_out += QLatin1StringView("</a>");
}

void HtmlWriter::writeTab(const WorkAreaItem &item)
{
    m_out += QStringLiteral("<span class=\"t%1 tab\">\t</span>").arg(item.style);
}

void HtmlWriter::beginTable(const std::vector<int> &)
{
    m_out += QLatin1StringView("<table class=\"rule\"><tr>");
}

void HtmlWriter::beginCell(int, int percent)
{
    m_out += QStringLiteral("<td style=\"width: %1%\">").arg(percent);
}

void HtmlWriter::endCell() { m_out += QLatin1StringView("</td>"); }

void HtmlWriter::endTable() { m_out += QLatin1StringView("</tr></table>\n"); }

} // namespace telvor
