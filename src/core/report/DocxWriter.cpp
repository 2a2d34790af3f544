/*
 * Turns the calls of a report export into WordprocessingML and packs it as a .docx. Between
 * openDocument() and closeDocument() the begin, write and end methods append markup to m_xml,
 * while external links add relationships to m_rels; both buffers are emptied into temporary files
 * as they fill. A writer that makes a piece hands its buffers over through takePieceBytes(), and
 * the writer that owns the document joins them in order through writePiece(). closeDocument() ends
 * both parts, and pack() adds them to the archive with the fixed parts and the generated styles.
 * The style ids, bookmark names and relationship ids written in one part must match those in the
 * others.
 */
#include "DocxWriter.h"

#include "ExportLinks.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <zip.h>

namespace telvor {

namespace {

const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString R = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString PackageRelations = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString HyperlinkRelation =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink");
const QString StylesRelation = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles");

// A twip is 1/1440 inch, so one pixel is 1440 / 96 = 15 twips. The style sheet's indents are
// multiplied by this.
constexpr int TwipsPerPixel = 15; // at 96 dots per inch
// The page sizes and margins are in twips too: 210 mm / 25.4 * 1440 is about 11906.
constexpr int PageWidth = 11906;  // A4
constexpr int PageHeight = 16838;
constexpr int Margin = 1134;      // 20 mm
// 11906 - 2 * 1134 = 9638 twips, the width that table columns are shared out of.
constexpr int TextWidth = PageWidth - 2 * Margin;
// Bookmarks of anchors that name no section take ids from here on.
constexpr int OtherBookmarks = 1 << 30;

// Parts ending in "rels" get their type from the extension; the document and the styles need an
// override, since the default for "xml" is only generic XML. A further part with a type of its own
// needs an override here as well.
const char ContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "</Types>\n";

// The package's entry point: a reader finds the main document through this relationship. Ids count
// per relationships part, so this rId1 does not clash with the rId1 of the document's own
// relationships.
const char PackageRelationsPart[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "</Relationships>\n";

QString hexColour(StyleColour colour)
{
    // Each component is padded to two digits, so that red 0, green 128, blue 255 gives "0080FF"
    // and not "080FF".
    return QStringLiteral("%1%2%3")
        .arg(colour.red, 2, 16, QLatin1Char('0'))
        .arg(colour.green, 2, 16, QLatin1Char('0'))
        .arg(colour.blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

void writeValue(QXmlStreamWriter &xml, const QString &element, const QString &value)
{
    // An empty element still takes attributes until the next element is written, so the attribute
    // has to follow directly.
    xml.writeEmptyElement(W, element);
    xml.writeAttribute(W, QStringLiteral("val"), value);
}

void writeRunFonts(QXmlStreamWriter &xml)
{
    xml.writeEmptyElement(W, QStringLiteral("rFonts"));
    // Word chooses the font by character range; naming the family for all four ranges keeps
    // Cyrillic, complex-script or East Asian text from falling back to another one.
    for (const char *attribute : {"ascii", "hAnsi", "cs", "eastAsia"})
        xml.writeAttribute(W, QLatin1StringView(attribute), reportFontFamily());
}

void writeSize(QXmlStreamWriter &xml, int pointSize)
{
    // Font sizes are counted in half-points: 10 pt is written as 20. Complex scripts read their
    // size from szCs, so both are set.
    writeValue(xml, QStringLiteral("sz"), QString::number(pointSize * 2));
    writeValue(xml, QStringLiteral("szCs"), QString::number(pointSize * 2));
}

// Used for the document defaults as well as for each character style, so both describe a text
// style the same way. The schema fixes the order of the children: rFonts, b, color, sz, szCs, u.
void writeRunProperties(QXmlStreamWriter &xml, const TextStyleInfo &style)
{
    xml.writeStartElement(W, QStringLiteral("rPr"));
    writeRunFonts(xml);
    if (style.bold)
        xml.writeEmptyElement(W, QStringLiteral("b"));
    writeValue(xml, QStringLiteral("color"), hexColour(style.colour));
    writeSize(xml, style.pointSize);
    if (style.underline)
        writeValue(xml, QStringLiteral("u"), QStringLiteral("single"));
    xml.writeEndElement(); // rPr
}

// Whether a run's text would lose blanks without xml:space="preserve": blanks at either end, or two
// together.
bool needsPreservedSpace(QStringView text)
{
    if (text.startsWith(u' ') || text.endsWith(u' ') || text.contains(u'\r'))
        return true;
    return text.contains(u"  ");
}

// The template of a temporary file beside the target, on the same disk.
QString temporaryTemplate(const QString &path, const char *part)
{
    const QFileInfo target(path);
    // For "/r/a.docx" and "document" this gives "/r/.a.docx-document-XXXXXX"; QTemporaryFile
    // replaces the X's with a unique ending. The part's name tells the two temporary files of one
    // export apart.
    return target.absoluteDir().filePath(u'.' + target.fileName() + u'-' + QLatin1StringView(part) +
                                         QStringLiteral("-XXXXXX"));
}

QString zipError(zip_t *archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

bool addBuffer(zip_t *archive, const char *name, const QByteArray &bytes)
{
    // The last argument, 0, leaves the bytes with the caller: libzip neither copies nor frees them
    // and reads them only in zip_close(). The array must therefore live until the archive is
    // closed or discarded.
    zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!source)
        return false;
    if (zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
        // The archive takes over the source only when the entry is added; after a failure it still
        // belongs to this function.
        zip_source_free(source);
        return false;
    }
    return true;
}

bool addFile(zip_t *archive, const char *name, const QString &path)
{
    // Start 0 and length -1 take the whole file. It is read during zip_close(), so it must be
    // complete on disk by now and must not be removed before then.
    zip_source_t *source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    // Plain markup: the fastest compression packs it well enough.
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    return true;
}

// In element content "<", ">", "&" and '"' are written as references; in an attribute value tabs and
// line breaks too, so that they survive as characters.
constexpr TextEscapes xmlEscapes(bool attribute)
{
    // Built at compile time as a table indexed by character; characters without an entry are not
    // replaced.
    TextEscapes escapes;
    escapes.ascii[u'<'] = "&lt;";
    escapes.ascii[u'>'] = "&gt;";
    escapes.ascii[u'&'] = "&amp;";
    escapes.ascii[u'"'] = "&quot;";
    if (attribute) {
        escapes.ascii[u'\t'] = "&#9;";
        escapes.ascii[u'\n'] = "&#10;";
    }
    return escapes;
}

constexpr TextEscapes XmlTextEscapes = xmlEscapes(false);
constexpr TextEscapes XmlAttributeEscapes = xmlEscapes(true);

// Writes a part's bytes to its file and empties the buffer once it holds enough, or always when
// final; false when the file cannot be written.
bool flushPart(ExportBuffer &bytes, QFileDevice &file, bool final)
{
    if (!bytes.due(final))
        return true;
    // The size is read first because clear() resets it. The write that follows still reads through
    // data(), so it relies on clear() leaving the stored bytes untouched.
    const qsizetype size = bytes.size();
    bytes.clear(); // keeps the room for the next sections
    return file.write(bytes.data(), size) == size;
}

} // namespace

DocxWriter::DocxWriter() = default;

DocxWriter::~DocxWriter() { dropTemporaryFiles(); }

void DocxWriter::dropTemporaryFiles()
{
    m_xml.clear();
    m_rels.clear();
    m_document.close();
    m_relations.reset();
}

bool DocxWriter::openDocument(const QString &path)
{
    // Clears whatever an earlier document left, so that one writer can be used for several in
    // turn. From here on a set m_relations is the sign of an open document, which closeDocument()
    // checks.
    dropTemporaryFiles();
    m_path = path;
    m_error.clear();
    m_nextBookmark = 0;
    m_lastBlockIsTable = false;
    // Refused before any work is done, so that a whole report is not written only to fail when the
    // archive is opened.
    if (QFileInfo(path).isDir()) {
        m_error = QStringLiteral("is a folder");
        return false;
    }
    if (!m_document.open(temporaryTemplate(path, "document"))) {
        m_error = m_document.errorString();
        dropTemporaryFiles();
        return false;
    }
    m_relations = std::make_unique<QTemporaryFile>(temporaryTemplate(path, "relations"));
    if (!m_relations->open()) {
        m_error = m_relations->errorString();
        dropTemporaryFiles();
        return false;
    }

    m_xml.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document xmlns:w=\"");
    m_xml.appendUtf8(W);
    m_xml.append("\" xmlns:r=\"");
    m_xml.appendUtf8(R);
    m_xml.append("\"><w:body>");

    // rId1 is taken by the styles part; the ids of links contain an underscore and so cannot equal
    // it.
    m_rels.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><Relationships xmlns=\"");
    m_rels.appendUtf8(PackageRelations);
    m_rels.append("\"><Relationship Id=\"rId1\" Type=\"");
    m_rels.appendUtf8(StylesRelation);
    m_rels.append("\" Target=\"styles.xml\"/>");
    return flushParts(false);
}

void DocxWriter::takePieceBytes(ReportPiece &piece)
{
    // The plain size and checksum describe the markup before compression, because a zip entry
    // records them for the uncompressed data. Both have to be taken before the buffer is cleared.
    // A piece without markup keeps its bytes and checksum as they were and reports size 0.
    piece.plainSize = m_xml.size();
    if (!m_xml.isEmpty()) {
        piece.checksum = PartChecksum(m_xml.data(), m_xml.size());
        piece.bytes = m_pieceDeflater.deflate(m_xml.data(), m_xml.size());
    }
    // Relationships travel uncompressed: writePiece() appends them to the buffer of the joining
    // writer, and they are compressed only when the package is packed.
    piece.sideBytes = m_rels.bytes();
    piece.endsWithTable = m_lastBlockIsTable;
    m_xml.clear();
    m_rels.clear();
}

bool DocxWriter::writePiece(ReportPiece &piece)
{
    // What this writer wrote itself goes first, so that the piece follows it in the part.
    if (!flushDocument(true) || !m_document.writeDeflated(piece.bytes, piece.checksum, piece.plainSize)) {
        m_error = m_document.errorString();
        if (m_error.isEmpty())
            m_error = QStringLiteral("cannot write the document");
        return false;
    }
    m_rels.append(piece.sideBytes);
    // An empty piece adds no block, so the last block is still the one before it. Taking over its
    // flag could lose the fact that the body ends with a table.
    if (piece.plainSize > 0)
        m_lastBlockIsTable = piece.endsWithTable;
    return flushParts(false);
}

bool DocxWriter::flushParts(bool final)
{
    if (!flushDocument(final)) {
        // Sets the message for the caller; the fixed text makes sure that a failure never comes
        // with an empty one.
        m_error = m_document.errorString();
        if (m_error.isEmpty())
            m_error = QStringLiteral("cannot write the document");
        return false;
    }
    if (!flushPart(m_rels, *m_relations, final)) {
        m_error = m_relations->errorString();
        if (m_error.isEmpty())
            m_error = QStringLiteral("cannot write the document");
        return false;
    }
    return true;
}

// The counterpart of flushPart() for the document, whose bytes go through the compressing part
// instead of straight to a file. It sets no message of its own; callers take it from m_document.
bool DocxWriter::flushDocument(bool final)
{
    if (!m_xml.due(final))
        return true;
    const qsizetype size = m_xml.size();
    m_xml.clear(); // keeps the room for the next sections
    return m_document.write(m_xml.data(), size);
}

bool DocxWriter::closeDocument()
{
    // No document is open: none was started, or it was already closed, cancelled or failed to
    // open.
    if (!m_relations)
        return false;
    // A table may not end the body.
    if (m_lastBlockIsTable)
        m_xml.append("<w:p/>");
    // The section properties must be the last child of the body, so nothing may be appended to
    // m_xml after this. "%3" stands for the margin on all four sides.
    m_xml.appendUtf8(QStringLiteral("<w:sectPr><w:pgSz w:w=\"%1\" w:h=\"%2\"/><w:pgMar w:top=\"%3\" w:right=\"%3\" "
                                    "w:bottom=\"%3\" w:left=\"%3\" w:header=\"567\" w:footer=\"567\" w:gutter=\"0\"/>"
                                    "</w:sectPr></w:body></w:document>\n")
                         .arg(PageWidth)
                         .arg(PageHeight)
                         .arg(Margin));
    m_rels.append("</Relationships>\n");
    // The order matters: the remaining bytes go out first, then the compressed data is ended, then
    // Qt's own buffer for the relationships is flushed, since libzip opens that file by name and
    // would miss bytes still held in memory.
    if (!flushParts(true) || !m_document.finish() || !m_relations->flush()) {
        // flushParts() has already set a message if it failed; finish() and flush() have not, so
        // theirs is fetched here, before the files are dropped.
        if (m_error.isEmpty())
            m_error = !m_document.errorString().isEmpty() ? m_document.errorString() : m_relations->errorString();
        dropTemporaryFiles();
        return false;
    }
    // The temporary files are dropped only after packing, because the archive reads from them
    // until it is closed. m_error outlives the drop, so the caller can still ask for it.
    const bool packed = pack();
    dropTemporaryFiles();
    return packed;
}

bool DocxWriter::pack()
{
    int errorCode = 0;
    // ZIP_TRUNCATE ignores the entries of an existing file at the target, so nothing from an
    // earlier export remains in the package.
    zip_t *archive = zip_open(QFile::encodeName(m_path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (!archive) {
        // Without an archive there is nothing to ask for the message, so the bare code is turned
        // into text through a temporary error object.
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        m_error = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        return false;
    }
    // These three arrays are named locals on purpose: the archive refers to their bytes until
    // zip_close() returns, so temporaries would be gone too early.
    const QByteArray styles = stylesPart();
    const QByteArray contentTypes(ContentTypes);
    const QByteArray packageRelations(PackageRelationsPart);
    const bool added = addBuffer(archive, "[Content_Types].xml", contentTypes) &&
                       addBuffer(archive, "_rels/.rels", packageRelations) &&
                       addBuffer(archive, "word/styles.xml", styles) &&
                       addFile(archive, "word/_rels/document.xml.rels", m_relations->fileName()) &&
                       m_document.addTo(archive, "word/document.xml");
    // libzip writes the archive under a temporary name and renames it when complete.
    if (!added || zip_close(archive) != 0) {
        // The message is read before the discard, which frees the archive. A failed zip_close()
        // leaves the archive open, so the discard is needed in both cases.
        m_error = zipError(archive);
        zip_discard(archive);
        return false;
    }
    return true;
}

void DocxWriter::cancel() { dropTemporaryFiles(); }

QByteArray DocxWriter::stylesPart() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    // Declared before the root is started, so that the root carries the prefix "w" for the whole
    // part.
    xml.writeNamespace(W, QStringLiteral("w"));
    xml.writeStartElement(W, QStringLiteral("styles"));

    // Plain text is the document's default: its runs need no style of their own (most runs are plain).
    xml.writeStartElement(W, QStringLiteral("docDefaults"));
    xml.writeStartElement(W, QStringLiteral("rPrDefault"));
    writeRunProperties(xml, textStyles()[TextStyle::Normal]);
    xml.writeEndElement();
    xml.writeStartElement(W, QStringLiteral("pPrDefault"));
    xml.writeStartElement(W, QStringLiteral("pPr"));
    xml.writeEmptyElement(W, QStringLiteral("spacing"));
    // Zero spacing above and below keeps paragraphs as tight as the report sets them, whatever the
    // word processor's own default is.
    xml.writeAttribute(W, QStringLiteral("before"), QStringLiteral("0"));
    xml.writeAttribute(W, QStringLiteral("after"), QStringLiteral("0"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement(); // docDefaults

    // The base that every "P" style below names in basedOn. It has no properties and so passes on
    // the document defaults.
    xml.writeStartElement(W, QStringLiteral("style"));
    xml.writeAttribute(W, QStringLiteral("type"), QStringLiteral("paragraph"));
    xml.writeAttribute(W, QStringLiteral("default"), QStringLiteral("1"));
    xml.writeAttribute(W, QStringLiteral("styleId"), QStringLiteral("Normal"));
    writeValue(xml, QStringLiteral("name"), QStringLiteral("Normal"));
    xml.writeEndElement();

    const ParagraphStyleSheet &paragraphs = paragraphStyleSheet();
    for (int n = 0; n < ParagraphStyle::Count; ++n) {
        const ParagraphStyleInfo &style = paragraphs[size_t(n)];
        xml.writeStartElement(W, QStringLiteral("style"));
        xml.writeAttribute(W, QStringLiteral("type"), QStringLiteral("paragraph"));
        xml.writeAttribute(W, QStringLiteral("customStyle"), QStringLiteral("1"));
        // The id is "P" + index, the same one that beginParagraph() writes; the two must change
        // together.
        xml.writeAttribute(W, QStringLiteral("styleId"), u'P' + QString::number(n));
        writeValue(xml, QStringLiteral("name"), QStringLiteral("Report paragraph ") + QString::number(n));
        writeValue(xml, QStringLiteral("basedOn"), QStringLiteral("Normal"));
        xml.writeStartElement(W, QStringLiteral("pPr"));
        xml.writeEmptyElement(W, QStringLiteral("ind"));
        xml.writeAttribute(W, QStringLiteral("left"), QString::number(style.leftIndent * TwipsPerPixel));
        // A negative first-line indent cannot be given as firstLine; it becomes a positive hanging
        // indent instead. For example, -20 pixels is written as hanging="300".
        if (style.firstLineIndent < 0)
            xml.writeAttribute(W, QStringLiteral("hanging"), QString::number(-style.firstLineIndent * TwipsPerPixel));
        else
            xml.writeAttribute(W, QStringLiteral("firstLine"), QString::number(style.firstLineIndent * TwipsPerPixel));
        writeValue(xml, QStringLiteral("jc"), style.centred ? QStringLiteral("center") : QStringLiteral("left"));
        xml.writeEndElement(); // pPr
        xml.writeEndElement(); // style
    }

    const TextStyleSheet &texts = textStyles();
    for (int n = 0; n < TextStyle::Count; ++n) {
        const TextStyleInfo &style = texts[size_t(n)];
        xml.writeStartElement(W, QStringLiteral("style"));
        xml.writeAttribute(W, QStringLiteral("type"), QStringLiteral("character"));
        xml.writeAttribute(W, QStringLiteral("customStyle"), QStringLiteral("1"));
        // The id is "T" + index, the same one that beginRun() writes. The normal style is defined
        // here too, although beginRun() leaves it out of the runs.
        xml.writeAttribute(W, QStringLiteral("styleId"), u'T' + QString::number(n));
        writeValue(xml, QStringLiteral("name"), style.name + (isMutedStyle(n) ? QStringLiteral(" (muted)") : QString()));
        writeRunProperties(xml, style);
        xml.writeEndElement(); // style
    }
    xml.writeEndDocument();
    return bytes;
}

void DocxWriter::beginParagraph(const ParagraphStart &start)
{
    m_xml.append("<w:p><w:pPr><w:pStyle w:val=\"P");
    // An index outside the sheet is clamped, so that the paragraph always names a style that
    // stylesPart() defines: -1 becomes P0.
    m_xml.appendNumber(qBound(0, start.style, ParagraphStyle::Count - 1));
    m_xml.append("\"/>");
    // The children of pPr have a fixed order in the schema: the style, then the page break, then
    // the borders.
    if (start.pageBreakBefore)
        m_xml.append("<w:pageBreakBefore/>");
    if (start.rule)
        m_xml.append("<w:pBdr><w:bottom w:val=\"single\" w:sz=\"6\" w:space=\"1\" w:color=\"auto\"/></w:pBdr>");
    m_xml.append("</w:pPr>");
    for (const QString &anchor : start.anchors) {
        // A section's anchor is "A" + its position: that number is its bookmark's id too, which no
        // other piece gives out.
        bool isSection = anchor.startsWith(u'A');
        // The letter alone does not decide: "A12" gives 12, while in "Annex" the rest is no
        // number, so toInt() sets isSection to false and the anchor gets an id from the other
        // range.
        const int position = isSection ? QStringView(anchor).sliced(1).toInt(&isSection) : 0;
        const int id = isSection ? position : OtherBookmarks + m_nextBookmark++;
        if (isSection) {
            // External links that follow take their ids from this section, so its anchor has to be
            // written before them. The count starts again at 0 for each section.
            m_linkSection = position;
            m_sectionLinks = 0;
        }
        m_xml.append("<w:bookmarkStart w:id=\"");
        m_xml.appendNumber(id);
        m_xml.append("\" w:name=\"");
        m_xml.appendText(anchor, XmlAttributeEscapes);
        m_xml.append("\"/><w:bookmarkEnd w:id=\"");
        m_xml.appendNumber(id);
        m_xml.append("\"/>");
    }
    // Also runs for paragraphs inside cells; endTable() comes after them and sets the flag back to
    // true.
    m_lastBlockIsTable = false;
}

// Both flags go unused: an empty paragraph and the last one in a cell are closed like the others,
// since here an empty paragraph is valid markup.
void DocxWriter::endParagraph(bool, bool)
{
    m_xml.append("</w:p>");
}

void DocxWriter::writeRunText(const QString &text)
{
    const QString clean = ExportableText(text);
    const QStringView view(clean);
    qsizetype start = 0;
    // Runs one step past the end, so that the text after the last tab or line break is written
    // too. For "a\tb" the tab at 1 writes "a" and a tab element, and the end at 3 writes "b".
    // Adjacent separators and empty text produce no empty text element.
    for (qsizetype i = 0; i <= view.size(); ++i) {
        const bool end = i == view.size();
        if (!end && view[i] != u'\t' && view[i] != u'\n')
            continue;
        if (i > start) {
            const QStringView part = view.sliced(start, i - start);
            m_xml.append(needsPreservedSpace(part) ? QLatin1StringView("<w:t xml:space=\"preserve\">")
                                                   : QLatin1StringView("<w:t>"));
            m_xml.appendText(part, XmlTextEscapes);
            m_xml.append("</w:t>");
        }
        if (!end)
            m_xml.append(view[i] == u'\t' ? QLatin1StringView("<w:tab/>") : QLatin1StringView("<w:br/>"));
        start = i + 1;
    }
}

// Must be called while an attribute value is open in m_xml, because the id goes straight into it.
// The same id goes into the relationship in m_rels, which ties the two together.
void DocxWriter::addExternalRelation(const QString &address)
{
    // "rId" + section + "_" + link; rId1 is the styles part.
    ++m_sectionLinks;
    const auto appendId = [this](ExportBuffer &out) {
        out.append("rId");
        out.appendNumber(m_linkSection);
        // The underscore keeps ids apart: section 1 with link 12 and section 11 with link 2 would
        // both be "rId112" without it.
        out.append('_');
        out.appendNumber(m_sectionLinks);
    };
    appendId(m_xml);
    m_rels.append("<Relationship Id=\"");
    appendId(m_rels);
    m_rels.append("\" Type=\"");
    m_rels.appendUtf8(HyperlinkRelation);
    m_rels.append("\" Target=\"");
    m_rels.appendText(address, XmlAttributeEscapes);
    m_rels.append("\" TargetMode=\"External\"/>");
}

// Opens a run that the caller has to close with "</w:r>". Normal text names no style, because the
// document defaults already describe it.
void DocxWriter::beginRun(int style)
{
    if (style == TextStyle::Normal) {
        m_xml.append("<w:r>");
        return;
    }
    m_xml.append("<w:r><w:rPr><w:rStyle w:val=\"T");
    m_xml.appendNumber(style);
    m_xml.append("\"/></w:rPr>");
}

void DocxWriter::writeText(const WorkAreaItem &item, const Link &link)
{
    // Records whether a hyperlink element was opened, so that the end of the method closes exactly
    // what was begun.
    bool hyperlink = true;
    switch (link.kind) {
    case Link::Kind::Section:
        // A link within the document names the bookmark that beginParagraph() writes for the
        // section, so it needs no relationship.
        m_xml.append("<w:hyperlink w:anchor=\"A");
        m_xml.appendNumber(link.position);
        m_xml.append("\">");
        break;
    case Link::Kind::Address: {
        const QString address = ExportFileLinkAddress(item.text);
        // When no address can be made from the text, the item is written as an ordinary run: its
        // words stay, only the link is left out.
        hyperlink = !address.isEmpty();
        if (hyperlink) {
            m_xml.append("<w:hyperlink r:id=\"");
            addExternalRelation(address);
            m_xml.append("\">");
        }
        break;
    }
    case Link::Kind::EMail:
        m_xml.append("<w:hyperlink r:id=\"");
        addExternalRelation(ExportEMailLinkAddress(item.text));
        m_xml.append("\">");
        break;
    case Link::Kind::None:
        hyperlink = false;
        break;
    }
    beginRun(item.style);
    writeRunText(item.text);
    m_xml.append("</w:r>");
    if (hyperlink)
        m_xml.append("</w:hyperlink>");
}

void DocxWriter::writeTab(const WorkAreaItem &item)
{
    beginRun(item.style);
    m_xml.append("<w:tab/></w:r>");
}

// Opens the table's only row as well; the cells follow and endTable() closes both. The width 5000
// is in fiftieths of a percent, so it means 100 % of the text width.
void DocxWriter::beginTable(const std::vector<int> &cellPercents)
{
    m_xml.append(        "<w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"pct\"/><w:tblBorders><w:top w:val=\"nil\"/>"
        "<w:left w:val=\"nil\"/><w:bottom w:val=\"nil\"/><w:right w:val=\"nil\"/><w:insideH w:val=\"nil\"/>"
        "<w:insideV w:val=\"nil\"/></w:tblBorders><w:tblLayout w:val=\"fixed\"/><w:tblCellMar>"
        "<w:left w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"0\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr>"
        "<w:tblGrid>");
    for (const int percent : cellPercents) {
        m_xml.append("<w:gridCol w:w=\"");
        // The grid is in twips, unlike the cells' percentages: 25 % of 9638 gives 2409. Integer
        // division drops the fraction, so the columns may add up to slightly less than the text
        // width.
        m_xml.appendNumber(TextWidth * percent / 100);
        m_xml.append("\"/>");
    }
    m_xml.append("</w:tblGrid><w:tr>");
}

void DocxWriter::beginCell(int, int percent)
{
    // Percent widths are given in fiftieths of a percent.
    m_xml.append("<w:tc><w:tcPr><w:tcW w:w=\"");
    // 25 % is written as 25 * 50 = 1250.
    m_xml.appendNumber(percent * 50);
    m_xml.append("\" w:type=\"pct\"/><w:vAlign w:val=\"center\"/></w:tcPr>");
}

void DocxWriter::endCell()
{
    // Word expects each cell to end with a paragraph. None is added here, so the caller has to
    // write one before closing the cell.
    m_xml.append("</w:tc>");
}

void DocxWriter::endTable()
{
    m_xml.append("</w:tr></w:tbl>");
    // Remembered because the body needs a paragraph after a closing table; closeDocument() adds it
    // if nothing else follows.
    m_lastBlockIsTable = true;
}

} // namespace telvor
