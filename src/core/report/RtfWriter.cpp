#include "RtfWriter.h"

#include "ExportLinks.h"

#include <algorithm>

namespace telvor {

namespace {

constexpr int TwipsPerPixel = 15; // at 96 dots per inch
constexpr int PageWidth = 11906;  // A4
constexpr int PageHeight = 16838;
constexpr int Margin = 1134;      // 20 mm
constexpr int TextWidth = PageWidth - 2 * Margin;
constexpr int ParagraphStyleBase = 1;
constexpr int TextStyleBase = 50;

QString paragraphProperties(const ParagraphStyleInfo &style)
{
    return (style.centred ? QStringLiteral("\\qc") : QStringLiteral("\\ql")) + QStringLiteral("\\fi") +
           QString::number(style.firstLineIndent * TwipsPerPixel) + QStringLiteral("\\li") +
           QString::number(style.leftIndent * TwipsPerPixel);
}

// A field's instruction text: "\" and quotes would end the argument; neither is in an address, but
// the instruction is escaped as any text is.
QString hyperlinkInstruction(const QString &argument)
{
    QString instruction = QStringLiteral("HYPERLINK \"");
    instruction += argument;
    instruction += u'"';
    QString out;
    RtfWriter::appendEscaped(out, instruction);
    return out;
}

} // namespace

void RtfWriter::appendEscaped(QString &out, const QString &text)
{
    const QString clean = ExportableText(text);
    const QChar *data = clean.constData();
    const qsizetype size = clean.size();
    qsizetype run = 0; // the start of the characters that stand as they are
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = data[i].unicode();
        QLatin1StringView replacement;
        switch (u) {
        case u'\\':
            replacement = QLatin1StringView("\\\\");
            break;
        case u'{':
            replacement = QLatin1StringView("\\{");
            break;
        case u'}':
            replacement = QLatin1StringView("\\}");
            break;
        case u'\t':
            replacement = QLatin1StringView("\\tab ");
            break;
        case u'\n':
            replacement = QLatin1StringView("\\line ");
            break;
        default:
            if (u < 0x80)
                continue;
            break;
        }
        out.append(data + run, i - run);
        run = i + 1;
        if (!replacement.isEmpty()) {
            out += replacement;
        } else {
            // Surrogate pairs are written as two units, as RTF readers expect.
            out += QLatin1StringView("\\u");
            AppendNumber(out, qint16(u));
            out += u'?';
        }
    }
    out.append(data + run, size - run);
}

QString RtfWriter::runFormat(int style) const
{
    const TextStyleInfo &info = textStyles()[size_t(style)];
    const auto colour = std::find(m_colours.begin(), m_colours.end(), info.colour);
    QString format = QStringLiteral("\\cs%1\\f0\\fs%2\\cf%3")
                         .arg(TextStyleBase + style)
                         .arg(info.pointSize * 2)
                         .arg(int(colour - m_colours.begin()) + 1);
    if (info.bold)
        format += QLatin1StringView("\\b");
    if (info.underline)
        format += QLatin1StringView("\\ul");
    return format;
}

void RtfWriter::appendHeader()
{
    m_colours.clear();
    for (const TextStyleInfo &style : textStyles())
        if (std::find(m_colours.begin(), m_colours.end(), style.colour) == m_colours.end())
            m_colours.push_back(style.colour);
    m_runFormats.clear();
    for (int n = 0; n < TextStyle::Count; ++n)
        m_runFormats.push_back(runFormat(n));
    m_paragraphFormats.clear();
    m_paragraphStarts.clear();
    const QString plainFont = QLatin1StringView("\\f0\\fs") + QString::number(textStyles()[TextStyle::Normal].pointSize * 2);
    for (const ParagraphStyleInfo &style : paragraphStyleSheet()) {
        m_paragraphFormats.push_back(paragraphProperties(style));
        m_paragraphStarts.push_back(QLatin1StringView("\\s") + QString::number(ParagraphStyleBase + int(m_paragraphStarts.size())) +
                                    m_paragraphFormats.back() + plainFont);
    }

    const int plainSize = textStyles()[TextStyle::Normal].pointSize * 2;
    m_out += QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fswiss\\fcharset0 ");
    appendEscaped(m_out, reportFontFamily());
    m_out += QLatin1StringView(";}}\n{\\colortbl;");
    for (const StyleColour &colour : m_colours)
        m_out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(colour.red).arg(colour.green).arg(colour.blue);
    m_out += QStringLiteral("}\n{\\stylesheet\n{\\s0\\ql\\f0\\fs%1 Normal;}\n").arg(plainSize);
    for (int n = 0; n < ParagraphStyle::Count; ++n)
        m_out += QStringLiteral("{\\s%1%2\\sbasedon0\\f0\\fs%3 Paragraph %4;}\n")
                     .arg(ParagraphStyleBase + n)
                     .arg(m_paragraphFormats[size_t(n)])
                     .arg(plainSize)
                     .arg(n);
    for (int n = 0; n < TextStyle::Count; ++n) {
        QString name;
        appendEscaped(name, textStyles()[size_t(n)].name);
        if (isMutedStyle(n))
            name += QLatin1StringView(" (muted)");
        m_out += QLatin1StringView("{\\*") + m_runFormats[size_t(n)] + QLatin1StringView("\\additive ") + name +
                 QLatin1StringView(";}\n");
    }
    m_out += QStringLiteral("}\n\\paperw%1\\paperh%2\\margl%3\\margr%3\\margt%3\\margb%3\\headery567\\footery567\n")
                 .arg(PageWidth)
                 .arg(PageHeight)
                 .arg(Margin);
}

bool RtfWriter::openDocument(const QString &path)
{
    if (!StreamedExportWriter::openDocument(path))
        return false;
    appendHeader();
    return flushSection();
}

bool RtfWriter::closeDocument()
{
    m_out += QLatin1StringView("}\n");
    return StreamedExportWriter::closeDocument();
}

void RtfWriter::beginParagraph(const ParagraphStart &start)
{
    const int style = qBound(0, start.style, ParagraphStyle::Count - 1);
    m_out += QLatin1StringView("\\pard\\plain");
    if (start.inCell)
        m_out += QLatin1StringView("\\intbl");
    if (start.rule) {
        // A rule is an empty paragraph with a bottom border, small enough to be a thin line.
        m_out += QLatin1StringView("\\brdrb\\brdrs\\brdrw10\\brsp20\\fs4");
    } else {
        m_out += m_paragraphStarts[size_t(style)];
    }
    if (start.pageBreakBefore)
        m_out += QLatin1StringView("\\pagebb");
    m_out += u' ';
    for (const QString &anchor : start.anchors) {
        QString name;
        appendEscaped(name, anchor);
        m_out += QLatin1StringView("{\\*\\bkmkstart ") + name + QLatin1StringView("}{\\*\\bkmkend ") + name +
                 QLatin1StringView("}");
    }
}

void RtfWriter::endParagraph(bool, bool lastInCell)
{
    m_out += lastInCell ? QLatin1StringView("\\cell\n") : QLatin1StringView("\\par\n");
}

void RtfWriter::writeText(const WorkAreaItem &item, const Link &link)
{
    bool field = true;
    switch (link.kind) {
    case Link::Kind::Section:
        m_out += QLatin1StringView("{\\field{\\*\\fldinst{HYPERLINK \\\\l \"A");
        AppendNumber(m_out, link.position);
        m_out += QLatin1StringView("\"}}{\\fldrslt");
        break;
    case Link::Kind::Address: {
        const QString address = ExportFileLinkAddress(item.text);
        field = !address.isEmpty();
        if (field)
            m_out += QLatin1StringView("{\\field{\\*\\fldinst{") + hyperlinkInstruction(address) +
                     QLatin1StringView("}}{\\fldrslt");
        break;
    }
    case Link::Kind::EMail:
        m_out += QLatin1StringView("{\\field{\\*\\fldinst{") +
                 hyperlinkInstruction(ExportEMailLinkAddress(item.text)) + QLatin1StringView("}}{\\fldrslt");
        break;
    case Link::Kind::None:
        field = false;
        break;
    }
    m_out += u'{';
    m_out += m_runFormats[item.style];
    m_out += u' ';
    appendEscaped(m_out, item.text);
    m_out += u'}';
    if (field)
        m_out += QLatin1StringView("}}");
}

void RtfWriter::writeTab(const WorkAreaItem &item)
{
    m_out += u'{';
    m_out += m_runFormats[item.style];
    m_out += QLatin1StringView("\\tab}");
}

void RtfWriter::beginTable(const std::vector<int> &cellPercents)
{
    m_out += QLatin1StringView("\\trowd\\trgaph0\\trleft0\\trftsWidth2\\trwWidth5000");
    int right = 0;
    int percentSoFar = 0;
    for (const int percent : cellPercents) {
        percentSoFar += percent;
        right = TextWidth * percentSoFar / 100;
        m_out += QStringLiteral("\\clvertalc\\clftsWidth2\\clwWidth%1\\cellx%2").arg(percent * 50).arg(right);
    }
    m_out += u'\n';
}

// A cell's paragraphs carry \intbl and the last one ends with \cell: nothing more to write.
void RtfWriter::beginCell(int, int) {}

void RtfWriter::endCell() {}

void RtfWriter::endTable()
{
    m_out += QLatin1StringView("\\row\n");
}

} // namespace telvor
