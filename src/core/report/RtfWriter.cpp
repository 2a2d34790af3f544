/*
 * Turns paragraphs, text runs and table cells into RTF markup, appended to the inherited buffer
 * m_out. The format strings are built once from the style sheets by prepareFormats, and the
 * writing methods then only pick them by style number. So prepareFormats must run before anything
 * is written: openDocument reaches it through appendHeader, and startPieces calls it directly. The
 * header opens the group that holds the whole document, and closeDocument closes it.
 */
#include "RtfWriter.h"

#include "ExportLinks.h"

#include <algorithm>

namespace telvor {

namespace {

// A twip is 1/1440 inch, so a pixel is 1440 / 96 = 15 twips.
constexpr int TwipsPerPixel = 15; // at 96 dots per inch
constexpr int PageWidth = 11906;  // A4
constexpr int PageHeight = 16838;
constexpr int Margin = 1134;      // 20 mm
// 11906 - 2 * 1134 = 9638 twips, the width that table cells share out.
constexpr int TextWidth = PageWidth - 2 * Margin;
constexpr int ParagraphStyleBase = 1;
// Paragraph styles run up to \s44, so starting at 50 keeps the two kinds of style from sharing a
// number.
constexpr int TextStyleBase = 50;

QString paragraphProperties(const ParagraphStyleInfo &style)
{
    // The style's indents are in pixels: a first-line indent of -20 with a left indent of 40 gives
    // \fi-300\li600.
    return (style.centred ? QStringLiteral("\\qc") : QStringLiteral("\\ql")) + QStringLiteral("\\fi") +
           QString::number(style.firstLineIndent * TwipsPerPixel) + QStringLiteral("\\li") +
           QString::number(style.leftIndent * TwipsPerPixel);
}

// Every character beyond ASCII is written as \uN? (N a signed 16-bit number), surrogates one by one,
// as RTF readers expect.
void writeUnicodeEscape(ExportBuffer &out, char16_t unit)
{
    out.append("\\u");
    out.appendNumber(qint16(unit));
    out.append('?');
}

constexpr TextEscapes rtfEscapes()
{
    TextEscapes escapes;
    escapes.ascii[u'\\'] = "\\\\";
    escapes.ascii[u'{'] = "\\{";
    escapes.ascii[u'}'] = "\\}";
    // The space ends the control word; without it a following letter would be read as part of the
    // word. Readers swallow it, so it adds no blank to the text.
    escapes.ascii[u'\t'] = "\\tab ";
    escapes.ascii[u'\n'] = "\\line ";
    escapes.writeOther = writeUnicodeEscape;
    return escapes;
}

constexpr TextEscapes RtfEscapes = rtfEscapes();

// The text escaped, for the header's names.
QString escaped(const QString &text)
{
    ExportBuffer out;
    RtfWriter::appendEscaped(out, text);
    // Latin-1 loses nothing here, because the escaping has left only ASCII.
    return QString::fromLatin1(out.bytes());
}

} // namespace

void RtfWriter::appendEscaped(ExportBuffer &out, QStringView text)
{
    out.appendText(text, RtfEscapes);
}

// Builds on m_colours, which must already hold the style's colour. \fs counts half points and \cf
// counts from 1, as entry 0 of the table is the automatic colour: style 0 at 10 points in the
// first colour gives \cs50\f0\fs20\cf1.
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

void RtfWriter::prepareFormats()
{
    m_colours.clear();
    // Each colour is kept once, in order of first use; its place here is its number in the file.
    for (const TextStyleInfo &style : textStyles())
        if (std::find(m_colours.begin(), m_colours.end(), style.colour) == m_colours.end())
            m_colours.push_back(style.colour);
    // Must follow the colours, since runFormat looks them up.
    m_runFormats.clear();
    for (int n = 0; n < TextStyle::Count; ++n)
        m_runFormats.push_back(runFormat(n).toLatin1());
    m_paragraphFormats.clear();
    m_paragraphStarts.clear();
    // A paragraph starts in the plain text's format, so that plain text needs no group of its own
    // (most text is plain).
    const TextStyleInfo &plain = textStyles()[TextStyle::Normal];
    const int plainColour = int(std::find(m_colours.begin(), m_colours.end(), plain.colour) - m_colours.begin()) + 1;
    const QString plainFont = QLatin1StringView("\\f0\\fs") + QString::number(plain.pointSize * 2) +
                              QLatin1StringView("\\cf") + QString::number(plainColour);
    // The paragraph's start carries only the plain text's font, size and colour. If plain text is
    // bold or underlined, writeText has to give it a group like other styles.
    m_plainWithoutGroup = !plain.bold && !plain.underline;
    for (const ParagraphStyleInfo &style : paragraphStyleSheet()) {
        m_paragraphFormats.push_back(paragraphProperties(style));
        // The size is read before the new entry is added, so it is the index of this style: the
        // third one gets \s3.
        m_paragraphStarts.push_back((QLatin1StringView("\\s") + QString::number(ParagraphStyleBase + int(m_paragraphStarts.size())) +
                                     m_paragraphFormats.back() + plainFont)
                                        .toLatin1());
    }
}

void RtfWriter::appendHeader()
{
    prepareFormats();
    const int plainSize = textStyles()[TextStyle::Normal].pointSize * 2;
    QString header = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fswiss\\fcharset0 ");
    header += escaped(reportFontFamily());
    // The lone ";" is the empty entry 0, the automatic colour, which is why the styles' colours
    // start at 1.
    header += QLatin1StringView(";}}\n{\\colortbl;");
    for (const StyleColour &colour : m_colours)
        header += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(colour.red).arg(colour.green).arg(colour.blue);
    header += QStringLiteral("}\n{\\stylesheet\n{\\s0\\ql\\f0\\fs%1 Normal;}\n").arg(plainSize);
    for (int n = 0; n < ParagraphStyle::Count; ++n)
        header += QStringLiteral("{\\s%1%2\\sbasedon0\\f0\\fs%3 Paragraph %4;}\n")
                     .arg(ParagraphStyleBase + n)
                     .arg(m_paragraphFormats[size_t(n)])
                     .arg(plainSize)
                     .arg(n);
    for (int n = 0; n < TextStyle::Count; ++n) {
        QString name = escaped(textStyles()[size_t(n)].name);
        if (isMutedStyle(n))
            name += QLatin1StringView(" (muted)");
        // \* lets readers that don't know character styles skip the entry, and \additive puts the
        // style's formatting on top of the paragraph's.
        header += QLatin1StringView("{\\*") + QLatin1StringView(m_runFormats[size_t(n)]) +
                  QLatin1StringView("\\additive ") + name + QLatin1StringView(";}\n");
    }
    header += QStringLiteral("}\n\\paperw%1\\paperh%2\\margl%3\\margr%3\\margt%3\\margb%3\\headery567\\footery567\n")
                 .arg(PageWidth)
                 .arg(PageHeight)
                 .arg(Margin);
    m_out.appendUtf8(header);
}

bool RtfWriter::openDocument(const QString &path)
{
    if (!StreamedExportWriter::openDocument(path))
        return false;
    appendHeader();
    // The header is flushed by itself, so a failure to write it already makes the opening fail.
    return flushSection();
}

bool RtfWriter::closeDocument()
{
    // Matches the "{" before \rtf1, so it must be the last thing appended before the base class
    // closes the file.
    m_out.append("}\n");
    return StreamedExportWriter::closeDocument();
}

void RtfWriter::beginParagraph(const ParagraphStart &start)
{
    // Keeps a style number outside the sheet from indexing past m_paragraphStarts.
    const int style = qBound(0, start.style, ParagraphStyle::Count - 1);
    // Clears the previous paragraph's properties, such as a rule's border or a page break, which
    // RTF would otherwise carry on. \intbl has to come after it, because \pard clears that too.
    m_out.append("\\pard\\plain");
    if (start.inCell)
        m_out.append("\\intbl");
    if (start.rule) {
        // A rule is an empty paragraph with a bottom border, small enough to be a thin line.
        m_out.append("\\brdrb\\brdrs\\brdrw10\\brsp20\\fs4");
    } else {
        m_out.append(m_paragraphStarts[size_t(style)]);
    }
    if (start.pageBreakBefore)
        m_out.append("\\pagebb");
    // Ends the last control word, so that text beginning with a letter or digit is not taken for
    // part of it.
    m_out.append(' ');
    // Each bookmark starts and ends at the same spot: it marks a place to jump to and covers no
    // text.
    for (const QString &anchor : start.anchors) {
        m_out.append("{\\*\\bkmkstart ");
        appendEscaped(m_out, anchor);
        m_out.append("}{\\*\\bkmkend ");
        appendEscaped(m_out, anchor);
        m_out.append('}');
    }
}

void RtfWriter::endParagraph(bool, bool lastInCell)
{
    // \cell ends the cell and its last paragraph together; a \par before it would add an empty
    // line to the cell.
    m_out.append(lastInCell ? QLatin1StringView("\\cell\n") : QLatin1StringView("\\par\n"));
}

// A field's instruction text: "\" and quotes would end the argument; neither is in an address, but
// the argument is escaped as any text is.
void RtfWriter::appendHyperlinkField(const QString &address)
{
    // Leaves two groups open, the field and its result. writeText puts the visible run inside them
    // and closes both.
    m_out.append("{\\field{\\*\\fldinst{HYPERLINK \"");
    appendEscaped(m_out, address);
    m_out.append("\"}}{\\fldrslt");
}

void RtfWriter::writeText(const WorkAreaItem &item, const Link &link)
{
    // True while a field's two groups are open and need closing after the run.
    bool field = true;
    switch (link.kind) {
    case Link::Kind::Section:
        // The file gets a doubled backslash before the l, which RTF reads as the field switch \l,
        // a target within the document. Position 12 links to the bookmark A12.
        m_out.append("{\\field{\\*\\fldinst{HYPERLINK \\\\l \"A");
        m_out.appendNumber(link.position);
        m_out.append("\"}}{\\fldrslt");
        break;
    case Link::Kind::Address: {
        const QString address = ExportFileLinkAddress(item.text);
        // Text that yields no address is written as an ordinary run in its own style.
        field = !address.isEmpty();
        if (field)
            appendHyperlinkField(address);
        break;
    }
    case Link::Kind::EMail:
        appendHyperlinkField(ExportEMailLinkAddress(item.text));
        break;
    case Link::Kind::None:
        // Plain text needs no group, because the paragraph's start has already set its format.
        // Returning here also skips the closing braces below.
        if (item.style == TextStyle::Normal && m_plainWithoutGroup) {
            appendEscaped(m_out, item.text);
            return;
        }
        field = false;
        break;
    }
    // The group confines the run's format, so the paragraph's plain format is in force again after
    // it.
    m_out.append('{');
    m_out.append(m_runFormats[size_t(item.style)]);
    m_out.append(' ');
    appendEscaped(m_out, item.text);
    m_out.append('}');
    if (field)
        m_out.append("}}");
}

void RtfWriter::writeTab(const WorkAreaItem &item)
{
    m_out.append('{');
    m_out.append(m_runFormats[size_t(item.style)]);
    m_out.append("\\tab}");
}

void RtfWriter::beginTable(const std::vector<int> &cellPercents)
{
    // Width type 2 counts fiftieths of a percent, so 5000 is the full width and a cell's
    // percentage is multiplied by 50.
    m_out.append("\\trowd\\trgaph0\\trleft0\\trftsWidth2\\trwWidth5000");
    int right = 0;
    int percentSoFar = 0;
    for (const int percent : cellPercents) {
        percentSoFar += percent;
        // \cellx wants the cell's right edge, not its width. Dividing the running sum keeps
        // rounding errors from adding up: cells of 30 and 70 percent end at 2891 and 9638 twips.
        right = TextWidth * percentSoFar / 100;
        m_out.append("\\clvertalc\\clftsWidth2\\clwWidth");
        m_out.appendNumber(percent * 50);
        m_out.append("\\cellx");
        m_out.appendNumber(right);
    }
    m_out.append('\n');
}

// A cell's paragraphs carry \intbl and the last one ends with \cell: nothing more to write.
void RtfWriter::beginCell(int, int) {}

void RtfWriter::endCell() {}

void RtfWriter::endTable()
{
    // Ends the one row that beginTable's \trowd defined; a table here is a single row.
    m_out.append("\\row\n");
}

} // namespace telvor
