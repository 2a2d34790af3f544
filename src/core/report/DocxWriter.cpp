#include "DocxWriter.h"

#include "ExportLinks.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace telvor {

namespace {

const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString R = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString PackageRelations = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString HyperlinkRelation =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink");
const QString StylesRelation = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles");

constexpr int TwipsPerPixel = 15; // at 96 dots per inch
constexpr int PageWidth = 11906;  // A4
constexpr int PageHeight = 16838;
constexpr int Margin = 1134;      // 20 mm
constexpr int TextWidth = PageWidth - 2 * Margin;
constexpr int FirstRelation = 2; // rId1 is the styles part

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

const char PackageRelationsPart[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "</Relationships>\n";

QString hexColour(StyleColour colour)
{
    return QStringLiteral("%1%2%3")
        .arg(colour.red, 2, 16, QLatin1Char('0'))
        .arg(colour.green, 2, 16, QLatin1Char('0'))
        .arg(colour.blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

void writeValue(QXmlStreamWriter &xml, const QString &element, const QString &value)
{
    xml.writeEmptyElement(W, element);
    xml.writeAttribute(W, QStringLiteral("val"), value);
}

void writeRunFonts(QXmlStreamWriter &xml)
{
    xml.writeEmptyElement(W, QStringLiteral("rFonts"));
    for (const char *attribute : {"ascii", "hAnsi", "cs", "eastAsia"})
        xml.writeAttribute(W, QLatin1StringView(attribute), reportFontFamily());
}

void writeSize(QXmlStreamWriter &xml, int pointSize)
{
    writeValue(xml, QStringLiteral("sz"), QString::number(pointSize * 2));
    writeValue(xml, QStringLiteral("szCs"), QString::number(pointSize * 2));
}

// The template of a temporary file beside the target, on the same disk.
QString temporaryTemplate(const QString &path, const char *part)
{
    const QFileInfo target(path);
    return target.absoluteDir().filePath(u'.' + target.fileName() + u'-' + QLatin1StringView(part) +
                                         QStringLiteral("-XXXXXX"));
}

QString zipError(zip_t *archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

bool addBuffer(zip_t *archive, const char *name, const QByteArray &bytes)
{
    zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!source)
        return false;
    if (zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        return false;
    }
    return true;
}

bool addFile(zip_t *archive, const char *name, const QString &path)
{
    zip_source_t *source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    // The document part is large and plain: the fastest compression packs it well enough.
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    return true;
}

} // namespace

DocxWriter::DocxWriter() = default;

DocxWriter::~DocxWriter() { dropTemporaryFiles(); }

void DocxWriter::dropTemporaryFiles()
{
    m_xml.setDevice(nullptr);
    m_rels.setDevice(nullptr);
    m_document.reset();
    m_relations.reset();
}

bool DocxWriter::openDocument(const QString &path)
{
    dropTemporaryFiles();
    m_path = path;
    m_error.clear();
    m_nextBookmark = 0;
    m_nextRelation = FirstRelation;
    m_lastBlockIsTable = false;
    if (QFileInfo(path).isDir()) {
        m_error = QStringLiteral("is a folder");
        return false;
    }
    m_document = std::make_unique<QTemporaryFile>(temporaryTemplate(path, "document"));
    m_relations = std::make_unique<QTemporaryFile>(temporaryTemplate(path, "relations"));
    for (QTemporaryFile *file : {m_document.get(), m_relations.get()}) {
        if (!file->open()) {
            m_error = file->errorString();
            dropTemporaryFiles();
            return false;
        }
    }

    m_xml.setDevice(m_document.get());
    m_xml.writeStartDocument(QStringLiteral("1.0"), true);
    m_xml.writeNamespace(W, QStringLiteral("w"));
    m_xml.writeNamespace(R, QStringLiteral("r"));
    m_xml.writeStartElement(W, QStringLiteral("document"));
    m_xml.writeStartElement(W, QStringLiteral("body"));

    m_rels.setDevice(m_relations.get());
    m_rels.writeStartDocument(QStringLiteral("1.0"), true);
    m_rels.writeDefaultNamespace(PackageRelations);
    m_rels.writeStartElement(PackageRelations, QStringLiteral("Relationships"));
    m_rels.writeEmptyElement(PackageRelations, QStringLiteral("Relationship"));
    m_rels.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId1"));
    m_rels.writeAttribute(QStringLiteral("Type"), StylesRelation);
    m_rels.writeAttribute(QStringLiteral("Target"), QStringLiteral("styles.xml"));
    return flushSection();
}

bool DocxWriter::flushSection()
{
    if (m_xml.hasError() || m_rels.hasError()) {
        m_error = m_document->error() != QFileDevice::NoError ? m_document->errorString() : m_relations->errorString();
        if (m_error.isEmpty())
            m_error = QStringLiteral("cannot write the document");
        return false;
    }
    return true;
}

bool DocxWriter::closeDocument()
{
    if (!m_document)
        return false;
    // A table may not end the body.
    if (m_lastBlockIsTable) {
        m_xml.writeEmptyElement(W, QStringLiteral("p"));
    }
    m_xml.writeStartElement(W, QStringLiteral("sectPr"));
    m_xml.writeEmptyElement(W, QStringLiteral("pgSz"));
    m_xml.writeAttribute(W, QStringLiteral("w"), QString::number(PageWidth));
    m_xml.writeAttribute(W, QStringLiteral("h"), QString::number(PageHeight));
    m_xml.writeEmptyElement(W, QStringLiteral("pgMar"));
    for (const char *side : {"top", "right", "bottom", "left"})
        m_xml.writeAttribute(W, QLatin1StringView(side), QString::number(Margin));
    m_xml.writeAttribute(W, QStringLiteral("header"), QStringLiteral("567"));
    m_xml.writeAttribute(W, QStringLiteral("footer"), QStringLiteral("567"));
    m_xml.writeAttribute(W, QStringLiteral("gutter"), QStringLiteral("0"));
    m_xml.writeEndElement(); // sectPr
    m_xml.writeEndDocument();
    m_rels.writeEndDocument();
    if (!flushSection() || !m_document->flush() || !m_relations->flush()) {
        if (m_error.isEmpty())
            m_error = m_document->errorString();
        dropTemporaryFiles();
        return false;
    }
    const bool packed = pack();
    dropTemporaryFiles();
    return packed;
}

bool DocxWriter::pack()
{
    int errorCode = 0;
    zip_t *archive = zip_open(QFile::encodeName(m_path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        m_error = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        return false;
    }
    const QByteArray styles = stylesPart();
    const QByteArray contentTypes(ContentTypes);
    const QByteArray packageRelations(PackageRelationsPart);
    const bool added = addBuffer(archive, "[Content_Types].xml", contentTypes) &&
                       addBuffer(archive, "_rels/.rels", packageRelations) &&
                       addBuffer(archive, "word/styles.xml", styles) &&
                       addFile(archive, "word/_rels/document.xml.rels", m_relations->fileName()) &&
                       addFile(archive, "word/document.xml", m_document->fileName());
    // libzip writes the archive under a temporary name and renames it when complete.
    if (!added || zip_close(archive) != 0) {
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
    xml.writeNamespace(W, QStringLiteral("w"));
    xml.writeStartElement(W, QStringLiteral("styles"));

    const int plainSize = textStyles()[TextStyle::Normal].pointSize;
    xml.writeStartElement(W, QStringLiteral("docDefaults"));
    xml.writeStartElement(W, QStringLiteral("rPrDefault"));
    xml.writeStartElement(W, QStringLiteral("rPr"));
    writeRunFonts(xml);
    writeSize(xml, plainSize);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(W, QStringLiteral("pPrDefault"));
    xml.writeStartElement(W, QStringLiteral("pPr"));
    xml.writeEmptyElement(W, QStringLiteral("spacing"));
    xml.writeAttribute(W, QStringLiteral("before"), QStringLiteral("0"));
    xml.writeAttribute(W, QStringLiteral("after"), QStringLiteral("0"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement(); // docDefaults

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
        xml.writeAttribute(W, QStringLiteral("styleId"), u'P' + QString::number(n));
        writeValue(xml, QStringLiteral("name"), QStringLiteral("Report paragraph ") + QString::number(n));
        writeValue(xml, QStringLiteral("basedOn"), QStringLiteral("Normal"));
        xml.writeStartElement(W, QStringLiteral("pPr"));
        xml.writeEmptyElement(W, QStringLiteral("ind"));
        xml.writeAttribute(W, QStringLiteral("left"), QString::number(style.leftIndent * TwipsPerPixel));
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
        xml.writeAttribute(W, QStringLiteral("styleId"), u'T' + QString::number(n));
        writeValue(xml, QStringLiteral("name"), style.name + (isMutedStyle(n) ? QStringLiteral(" (muted)") : QString()));
        xml.writeStartElement(W, QStringLiteral("rPr"));
        writeRunFonts(xml);
        if (style.bold)
            xml.writeEmptyElement(W, QStringLiteral("b"));
        writeValue(xml, QStringLiteral("color"), hexColour(style.colour));
        writeSize(xml, style.pointSize);
        if (style.underline)
            writeValue(xml, QStringLiteral("u"), QStringLiteral("single"));
        xml.writeEndElement(); // rPr
        xml.writeEndElement(); // style
    }
    xml.writeEndDocument();
    return bytes;
}

void DocxWriter::beginParagraph(const ParagraphStart &start)
{
    m_xml.writeStartElement(W, QStringLiteral("p"));
    m_xml.writeStartElement(W, QStringLiteral("pPr"));
    writeValue(m_xml, QStringLiteral("pStyle"), u'P' + QString::number(qBound(0, start.style, ParagraphStyle::Count - 1)));
    if (start.pageBreakBefore)
        m_xml.writeEmptyElement(W, QStringLiteral("pageBreakBefore"));
    if (start.rule) {
        m_xml.writeStartElement(W, QStringLiteral("pBdr"));
        m_xml.writeEmptyElement(W, QStringLiteral("bottom"));
        m_xml.writeAttribute(W, QStringLiteral("val"), QStringLiteral("single"));
        m_xml.writeAttribute(W, QStringLiteral("sz"), QStringLiteral("6"));
        m_xml.writeAttribute(W, QStringLiteral("space"), QStringLiteral("1"));
        m_xml.writeAttribute(W, QStringLiteral("color"), QStringLiteral("auto"));
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement(); // pPr
    for (const QString &anchor : start.anchors) {
        const QString id = QString::number(m_nextBookmark++);
        m_xml.writeEmptyElement(W, QStringLiteral("bookmarkStart"));
        m_xml.writeAttribute(W, QStringLiteral("id"), id);
        m_xml.writeAttribute(W, QStringLiteral("name"), ExportableText(anchor));
        m_xml.writeEmptyElement(W, QStringLiteral("bookmarkEnd"));
        m_xml.writeAttribute(W, QStringLiteral("id"), id);
    }
    m_lastBlockIsTable = false;
}

void DocxWriter::endParagraph(bool, bool)
{
    m_xml.writeEndElement(); // p
}

void DocxWriter::writeRunText(const QString &text)
{
    const QString clean = ExportableText(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= clean.size(); ++i) {
        const bool end = i == clean.size();
        if (!end && clean[i] != u'\t' && clean[i] != u'\n')
            continue;
        if (i > start) {
            m_xml.writeStartElement(W, QStringLiteral("t"));
            m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            m_xml.writeCharacters(clean.mid(start, i - start));
            m_xml.writeEndElement();
        }
        if (!end)
            m_xml.writeEmptyElement(W, clean[i] == u'\t' ? QStringLiteral("tab") : QStringLiteral("br"));
        start = i + 1;
    }
}

QString DocxWriter::addExternalRelation(const QString &address)
{
    const QString id = QStringLiteral("rId") + QString::number(m_nextRelation++);
    m_rels.writeEmptyElement(PackageRelations, QStringLiteral("Relationship"));
    m_rels.writeAttribute(QStringLiteral("Id"), id);
    m_rels.writeAttribute(QStringLiteral("Type"), HyperlinkRelation);
    m_rels.writeAttribute(QStringLiteral("Target"), address);
    m_rels.writeAttribute(QStringLiteral("TargetMode"), QStringLiteral("External"));
    return id;
}

void DocxWriter::writeText(const WorkAreaItem &item, const Link &link)
{
    bool hyperlink = true;
    switch (link.kind) {
    case Link::Kind::Section:
        m_xml.writeStartElement(W, QStringLiteral("hyperlink"));
        m_xml.writeAttribute(W, QStringLiteral("anchor"), u'A' + QString::number(link.position));
        break;
    case Link::Kind::Address: {
        const QString address = ExportFileLinkAddress(item.text);
        hyperlink = !address.isEmpty();
        if (hyperlink) {
            const QString id = addExternalRelation(address);
            m_xml.writeStartElement(W, QStringLiteral("hyperlink"));
            m_xml.writeAttribute(R, QStringLiteral("id"), id);
        }
        break;
    }
    case Link::Kind::EMail: {
        const QString id = addExternalRelation(ExportEMailLinkAddress(item.text));
        m_xml.writeStartElement(W, QStringLiteral("hyperlink"));
        m_xml.writeAttribute(R, QStringLiteral("id"), id);
        break;
    }
    case Link::Kind::None:
        hyperlink = false;
        break;
    }
    m_xml.writeStartElement(W, QStringLiteral("r"));
    m_xml.writeStartElement(W, QStringLiteral("rPr"));
    writeValue(m_xml, QStringLiteral("rStyle"), u'T' + QString::number(item.style));
    m_xml.writeEndElement();
    writeRunText(item.text);
    m_xml.writeEndElement(); // r
    if (hyperlink)
        m_xml.writeEndElement();
}

void DocxWriter::writeTab(const WorkAreaItem &item)
{
    m_xml.writeStartElement(W, QStringLiteral("r"));
    m_xml.writeStartElement(W, QStringLiteral("rPr"));
    writeValue(m_xml, QStringLiteral("rStyle"), u'T' + QString::number(item.style));
    m_xml.writeEndElement();
    m_xml.writeEmptyElement(W, QStringLiteral("tab"));
    m_xml.writeEndElement();
}

void DocxWriter::beginTable(const std::vector<int> &cellPercents)
{
    m_xml.writeStartElement(W, QStringLiteral("tbl"));
    m_xml.writeStartElement(W, QStringLiteral("tblPr"));
    m_xml.writeEmptyElement(W, QStringLiteral("tblW"));
    m_xml.writeAttribute(W, QStringLiteral("w"), QStringLiteral("5000"));
    m_xml.writeAttribute(W, QStringLiteral("type"), QStringLiteral("pct"));
    m_xml.writeStartElement(W, QStringLiteral("tblBorders"));
    for (const char *side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
        m_xml.writeEmptyElement(W, QLatin1StringView(side));
        m_xml.writeAttribute(W, QStringLiteral("val"), QStringLiteral("nil"));
    }
    m_xml.writeEndElement(); // tblBorders
    writeValue(m_xml, QStringLiteral("tblLayout"), QStringLiteral("fixed"));
    m_xml.writeStartElement(W, QStringLiteral("tblCellMar"));
    for (const char *side : {"left", "right"}) {
        m_xml.writeEmptyElement(W, QLatin1StringView(side));
        m_xml.writeAttribute(W, QStringLiteral("w"), QStringLiteral("0"));
        m_xml.writeAttribute(W, QStringLiteral("type"), QStringLiteral("dxa"));
    }
    m_xml.writeEndElement(); // tblCellMar
    m_xml.writeEndElement(); // tblPr
    m_xml.writeStartElement(W, QStringLiteral("tblGrid"));
    for (const int percent : cellPercents) {
        m_xml.writeEmptyElement(W, QStringLiteral("gridCol"));
        m_xml.writeAttribute(W, QStringLiteral("w"), QString::number(TextWidth * percent / 100));
    }
    m_xml.writeEndElement(); // tblGrid
    m_xml.writeStartElement(W, QStringLiteral("tr"));
}

void DocxWriter::beginCell(int, int percent)
{
    m_xml.writeStartElement(W, QStringLiteral("tc"));
    m_xml.writeStartElement(W, QStringLiteral("tcPr"));
    m_xml.writeEmptyElement(W, QStringLiteral("tcW"));
    // Percent widths are given in fiftieths of a percent.
    m_xml.writeAttribute(W, QStringLiteral("w"), QString::number(percent * 50));
    m_xml.writeAttribute(W, QStringLiteral("type"), QStringLiteral("pct"));
    writeValue(m_xml, QStringLiteral("vAlign"), QStringLiteral("center"));
    m_xml.writeEndElement(); // tcPr
}

void DocxWriter::endCell()
{
    m_xml.writeEndElement(); // tc
}

void DocxWriter::endTable()
{
    m_xml.writeEndElement(); // tr
    m_xml.writeEndElement(); // tbl
    m_lastBlockIsTable = true;
}

} // namespace telvor
