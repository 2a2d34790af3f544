/*
 * Turns the flat items of work areas into paired calls of a format writer, such as
 * beginParagraph() and endParagraph(), and hands the resulting bytes on as pieces of one file. The
 * main writer opens the file in begin(), receives pieces through writePiece() and ends with
 * commit() or cancel(). The pieces come from further writers made by pieceWriter(), whose
 * writeArea() keeps the open paragraph, table and cell as flags. Page breaks and anchors wait as
 * pending state until a paragraph outside a table takes them up.
 */
#include "ExportWriter.h"

#include <QFileInfo>

namespace telvor {


// Writes the pieces of one thread with a writer of the document's format of its own.
class DocumentPieceWriter final : public ExportPieceWriter {
public:
    DocumentPieceWriter(std::unique_ptr<DocumentExportWriter> writer, const ExportDocumentInfo &info)
        : m_writer(std::move(writer))
    {
        // The info goes in first because startPieces() may read it and the style sheet made from
        // it.
        m_writer->setInfo(info);
        m_writer->startPieces();
    }

    void write(const WorkArea &area) override { m_writer->writeArea(area); }
    qint64 pendingBytes() const override { return m_writer->pieceBytes(); }
    ReportPiece takePiece(bool whole) override
    {
        // Without closeAll() the flags of m_writer stay as they are, so a paragraph or table open
        // at the cut simply goes on in the next piece.
        if (whole)
            m_writer->closeAll();
        ReportPiece piece;
        m_writer->takePieceBytes(piece);
        return piece;
    }

private:
    std::unique_ptr<DocumentExportWriter> m_writer;
};

// Used by begin() and by the piece writer's constructor, so both kinds of writer start with
// nothing open and nothing pending. The link cache is not reset here, as writeArea() does that for
// each area.
void DocumentExportWriter::setInfo(const ExportDocumentInfo &info)
{
    m_info = info;
    m_textStyles = textStyleSheet(info.textSizeLevel);
    m_pendingAnchors.clear();
    m_pendingPageBreak = false;
    m_paragraphOpen = m_inTable = m_inCell = false;
}

bool DocumentExportWriter::begin(const QString &path, const ExportDocumentInfo &info)
{
    setInfo(info);
    return openDocument(path);
}

std::unique_ptr<ExportPieceWriter> DocumentExportWriter::pieceWriter(const ExportDocumentInfo &info) const
{
    return std::make_unique<DocumentPieceWriter>(sameFormat(), info);
}

DocumentExportWriter::Link DocumentExportWriter::linkOf(const WorkAreaItem &item) const
{
    // Leaves before the style sheet is indexed, so only link styles are looked up there.
    if (!isLinkStyle(item.style))
        return {};
    switch (m_textStyles[item.style].link) {
    case LinkKind::File:
        return {Link::Kind::Address, -1};
    case LinkKind::EMail:
        return {Link::Kind::EMail, -1};
    case LinkKind::Section: {
        // A negative tag is looked up each time, since -1 also marks the cache as empty.
        if (item.tag < 0 || item.tag != m_lastLinkTag) {
            m_lastLinkTag = item.tag;
            m_lastLinkPosition = m_info.sectionLinks ? m_info.sectionLinks(item.tag) : -1;
        }
        const int position = m_lastLinkPosition;
        // A section without a position yields a link of kind None, so its text is written as
        // ordinary text.
        return position >= 0 ? Link{Link::Kind::Section, position} : Link{};
    }
    case LinkKind::None:
        break;
    }
    return {};
}

void DocumentExportWriter::carryPendingStarts()
{
    // A page break or anchors before a table need a paragraph of their own.
    if (m_pendingPageBreak || !m_pendingAnchors.isEmpty()) {
        // Both callers come here with m_inTable false; inside a table openParagraph() would leave
        // the break and the anchors pending.
        openParagraph(ParagraphStyle::PlainLeft, false);
        closeParagraph(false);
    }
}

void DocumentExportWriter::openParagraph(int style, bool rule)
{
    if (m_paragraphOpen)
        closeParagraph(false);
    ParagraphStart start;
    start.style = style;
    start.rule = rule;
    start.inCell = m_inCell;
    // Inside a table the break and the anchors are kept back for the first paragraph after it.
    if (!m_inTable) {
        start.pageBreakBefore = m_pendingPageBreak;
        start.anchors.swap(m_pendingAnchors);
        m_pendingPageBreak = false;
    }
    beginParagraph(start);
    m_paragraphOpen = true;
    // A rule counts as content, so its paragraph is not reported as empty when it closes.
    m_paragraphEmpty = !rule;
    if (m_inCell)
        m_cellHasParagraph = true;
}

void DocumentExportWriter::closeParagraph(bool lastInCell)
{
    if (!m_paragraphOpen)
        return;
    endParagraph(m_paragraphEmpty, lastInCell);
    m_paragraphOpen = false;
}

void DocumentExportWriter::closeCell()
{
    if (!m_inCell)
        return;
    // A cell in which no paragraph was opened gets an empty one here, which keeps the rule that
    // each cell holds at least one.
    if (!m_cellHasParagraph)
        openParagraph(ParagraphStyle::PlainLeft, false);
    closeParagraph(true);
    endCell();
    m_inCell = false;
}

void DocumentExportWriter::startTable(const WorkArea &area, int index)
{
    // The open paragraph must end and the pending starts must be written before m_inTable is set.
    closeParagraph(false);
    carryPendingStarts();
    std::vector<int> percents;
    // beginTable() wants all widths before the first cell is written, so the items are scanned
    // ahead to the table's end or the area's end. Cells of 30, 40 and 30 percent give {30, 40,
    // 30}; the items themselves are handled later by writeArea().
    for (int i = index + 1; i < area.size(); ++i) {
        const WorkAreaItem &item = area.at(i);
        if (item.kind == WorkAreaItem::Kind::TableEnd)
            break;
        if (item.kind == WorkAreaItem::Kind::Cell)
            percents.push_back(item.widthPercent);
    }
    beginTable(percents);
    m_inTable = true;
    m_cell = 0;
}

// Paragraph and table state outlives the call, so a table or paragraph may run on into the next
// area. A table start inside a table is ignored, and so are cells and table ends outside one.
void DocumentExportWriter::writeArea(const WorkArea &area)
{
    using Kind = WorkAreaItem::Kind;
    m_lastLinkTag = -1;
    for (int i = 0; i < area.size(); ++i) {
        const WorkAreaItem &item = area.at(i);
        switch (item.kind) {
        case Kind::Text:
        case Kind::Tab:
            if (item.startsParagraph() || !m_paragraphOpen || (m_inTable && !m_inCell))
                openParagraph(item.startsParagraph() ? int(item.paragraph) : int(ParagraphStyle::PlainLeft), false);
            if (item.kind == Kind::Tab) {
                writeTab(item);
                m_paragraphEmpty = false;
            } else if (!item.text.isEmpty()) {
                // Moves i to the last item of the run, and the loop's increment then steps past
                // it. An item with empty text skips this and leaves m_paragraphEmpty as it was.
                i = writeJoinedText(area, i);
                m_paragraphEmpty = false;
            }
            break;
        case Kind::Line:
            openParagraph(ParagraphStyle::PlainLeft, true);
            break;
        case Kind::TableStart:
            if (!m_inTable)
                startTable(area, i);
            break;
        case Kind::Cell:
            if (!m_inTable)
                break;
            closeCell();
            beginCell(m_cell++, item.widthPercent);
            m_inCell = true;
            m_cellHasParagraph = false;
            break;
        case Kind::TableEnd:
            if (!m_inTable)
                break;
            closeCell();
            endTable();
            m_inTable = false;
            break;
        case Kind::Anchor:
            // Anchors collect in order, so several in a row all land on the same paragraph.
            m_pendingAnchors.append(item.text);
            break;
        case Kind::PageBreak:
            closeParagraph(m_inCell);
            m_pendingPageBreak = true;
            break;
        }
    }
}

int DocumentExportWriter::writeJoinedText(const WorkArea &area, int first)
{
    // The items that follow in the same paragraph, in the same style and leading to the same place,
    // are written as one run: a report is made of millions of short items, and a run of its own
    // for each would make the file several times the size of its text.
    const WorkAreaItem &item = area.at(first);
    const Link link = linkOf(item);
    int last = first;
    // Addresses and e-mail links are not joined: linkOf() gives position -1 for each of them, so
    // comparing two links could not tell different targets apart.
    if (link.kind == Link::Kind::None || link.kind == Link::Kind::Section) {
        for (int j = first + 1; j < area.size(); ++j) {
            const WorkAreaItem &next = area.at(j);
            if (next.kind != WorkAreaItem::Kind::Text || next.startsParagraph() || next.style != item.style)
                break;
            // An empty text adds nothing to the run, so its link is not compared and it does not
            // end the run.
            if (!next.text.isEmpty()) {
                const Link nextLink = linkOf(next);
                if (nextLink.kind != link.kind || nextLink.position != link.position)
                    break;
            }
            last = j;
        }
    }
    if (last == first) {
        writeText(item, link);
        return first;
    }
    qsizetype length = 0;
    for (int j = first; j <= last; ++j)
        length += area.at(j).text.size();
    // The copy keeps the first item's style and tag for the whole run. Items "Born", ":" and "
    // 1900" in one style become a single "Born: 1900", and the index of the third is returned.
    WorkAreaItem joined = item;
    joined.text.reserve(length);
    for (int j = first + 1; j <= last; ++j)
        joined.text += area.at(j).text;
    writeText(joined, link);
    return last;
}

void DocumentExportWriter::closeAll()
{
    // The cell closes before its table, and m_inTable is cleared before carryPendingStarts() so
    // that the paragraph opened there takes the anchors and the break.
    if (m_inTable) {
        closeCell();
        endTable();
        m_inTable = false;
    }
    closeParagraph(false);
    // Anchors of a last section that wrote nothing still get a place, and a page break one to start.
    carryPendingStarts();
}

bool DocumentExportWriter::commit() { return closeDocument(); }

bool StreamedExportWriter::openDocument(const QString &path)
{
    m_out.clear();
    m_error.clear();
    m_file.setFileName(path);
    // The folder test comes first, so a folder is never opened and gets its own message instead of
    // the system's.
    if (QFileInfo(path).isDir() || !m_file.open(QIODevice::WriteOnly)) {
        m_error = QFileInfo(path).isDir() ? QStringLiteral("is a folder") : m_file.errorString();
        return false;
    }
    // Until this line has run m_writeback is empty, so nothing may be written to the file before
    // openDocument() succeeds.
    m_writeback.emplace(m_file);
    return true;
}

bool StreamedExportWriter::writeOut()
{
    if (!m_out.isEmpty()) {
        const qsizetype size = m_out.size();
        m_out.clear(); // keeps the room for the next sections
        if (!m_writeback->write(m_out.data(), size)) {
            m_error = m_file.errorString();
            return false;
        }
    }
    return true;
}

bool StreamedExportWriter::flushSection()
{
    // A buffer that is not yet due counts as success; false means that a write failed.
    return !m_out.due(false) || writeOut();
}

bool StreamedExportWriter::writePiece(ReportPiece &piece)
{
    if (!writeOut())
        return false;
    if (!m_writeback->write(piece.bytes.data(), piece.bytes.size())) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

void StreamedExportWriter::takePieceBytes(ReportPiece &piece)
{
    // QByteArray copies the bytes, so the piece stays valid when the buffer is cleared and filled
    // again.
    piece.bytes = QByteArray(m_out.data(), m_out.size());
    m_out.clear();
}

bool StreamedExportWriter::closeDocument()
{
    if (!writeOut() || !m_file.commit()) {
        // An error already noted by writeOut() is kept; only a failed commit takes its message
        // from the file.
        if (m_error.isEmpty())
            m_error = m_file.errorString();
        m_file.cancelWriting();
        return false;
    }
    return true;
}

void StreamedExportWriter::cancel()
{
    m_out.clear();
    m_file.cancelWriting();
    // QSaveFile::commit() fails with a warning on a file that is not open, as after a failed
    // begin(), hence the test.
    if (m_file.isOpen())
        m_file.commit(); // commits nothing after cancelWriting: only closes and removes the temporary file
}

} // namespace telvor
