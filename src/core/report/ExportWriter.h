#pragma once

#include "ExportBuffer.h"
#include "FileWriteback.h"
#include "OutputTarget.h"
#include "ReportPiece.h"
#include "ReportStyles.h"
#include "WorkArea.h"

#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace telvor {

// Where the section link of an item leads in a saved file: the position of the section its location
// tag opens (the file's anchor "A" + position), or −1 for an item that opens no section.
using SectionLinkPositions = std::function<int(LocationTag)>;

struct ExportDocumentInfo {
    QString title;          // the page title (HTML)
    int textSizeLevel = 0;  // the text size of the styles, −2 … 2
    SectionLinkPositions sectionLinks;
};

// Turns the work areas of consecutive sections into the bytes of a piece of a file format, on the
// thread that writes those sections. The work areas are read during write() only.
class ExportPieceWriter {
public:
    virtual ~ExportPieceWriter() = default;
    virtual void write(const WorkArea &area) = 0;
    // The bytes written since the last piece: everything in them closed (whole), or as they are, in
    // the middle of a section that goes on in the next piece.
    virtual ReportPiece takePiece(bool whole = true) = 0;
    // The bytes written since the last piece, about.
    virtual qint64 pendingBytes() const = 0;
};

// A writer of one file format. The sections are made into pieces on the threads that write them
// (pieceWriter) and the writer puts the pieces into its file in report order, so that a file of any
// size is written in the memory of a few pieces.
//
// Ownership: the writer owns its file from begin() to commit() or cancel(); the file is written under
// a temporary name beside its path and takes the path only when commit() succeeds, so a failed or
// cancelled export leaves nothing behind and an older file of that name as it was.
class ExportWriter {
public:
    virtual ~ExportWriter() = default;

    virtual OutputTarget target() const = 0;
    // Starts the file. False when it cannot be written (errorString() says why).
    virtual bool begin(const QString &path, const ExportDocumentInfo &info) = 0;
    // A writer of this format's pieces for one thread, whose links lead where the info's say.
    virtual std::unique_ptr<ExportPieceWriter> pieceWriter(const ExportDocumentInfo &info) const = 0;
    // Writes the next piece of the file; the piece may be emptied.
    virtual bool writePiece(ReportPiece &piece) = 0;
    // Completes the file and puts it in place.
    virtual bool commit() = 0;
    // Drops the file.
    virtual void cancel() = 0;
    virtual QString errorString() const = 0;
};

// What a format writer is asked to write, decided once for all formats from the work area's flat
// items: paragraphs open and close in pairs, a rule is a paragraph of its own, every table cell
// holds at least one paragraph, text that continues no paragraph starts a plain one, and named
// anchors and page breaks wait for the next paragraph (outside a table) to carry them. A page break
// that would fall on a table gets an empty paragraph of its own; anchors left at the end get one too.
//
// The pieces are written by writers of the same format (pieceWriter), each closing at the end of its
// piece whatever is open, so that the pieces join into one document.
class DocumentExportWriter : public ExportWriter {
public:
    bool begin(const QString &path, const ExportDocumentInfo &info) override;
    std::unique_ptr<ExportPieceWriter> pieceWriter(const ExportDocumentInfo &info) const override;
    bool commit() override;

protected:
    // What a paragraph carries at its start.
    struct ParagraphStart {
        int style = ParagraphStyle::PlainLeft;
        bool rule = false;            // a horizontal line and nothing else
        bool pageBreakBefore = false; // the paragraph starts a new page
        bool inCell = false;
        QStringList anchors;          // names of anchors at its start
    };
    // What a link item leads to.
    struct Link {
        enum class Kind : quint8 { None, Section, Address, EMail };
        Kind kind = Kind::None;
        int position = -1; // Section
    };

    const ExportDocumentInfo &info() const { return m_info; }
    const TextStyleSheet &textStyles() const { return m_textStyles; }
    // What clicking an item of a text style opens in the saved file.
    Link linkOf(const WorkAreaItem &item) const;

    // Called by begin() once the info is known; false stops the export.
    virtual bool openDocument(const QString &path) = 0;
    // Called by commit() after the last piece; false fails the export.
    virtual bool closeDocument() = 0;
    // A writer of the same format that has begun nothing, to write pieces.
    virtual std::unique_ptr<DocumentExportWriter> sameFormat() const = 0;
    // Called on a writer of pieces once the info is known.
    virtual void startPieces() {}
    // Moves what was written since the last piece into the piece.
    virtual void takePieceBytes(ReportPiece &piece) = 0;
    // The bytes written since the last piece.
    virtual qint64 pieceBytes() const = 0;

    virtual void beginParagraph(const ParagraphStart &start) = 0;
    // empty: nothing was written in it (an empty paragraph, shown as an empty line);
    // lastInCell: a cell ends after it.
    virtual void endParagraph(bool empty, bool lastInCell) = 0;
    virtual void writeText(const WorkAreaItem &item, const Link &link) = 0;
    virtual void writeTab(const WorkAreaItem &item) = 0;
    // A one-row table with cells of these widths in percent.
    virtual void beginTable(const std::vector<int> &cellPercents) = 0;
    virtual void beginCell(int index, int percent) = 0;
    virtual void endCell() = 0;
    virtual void endTable() = 0;

private:
    friend class DocumentPieceWriter;

    void setInfo(const ExportDocumentInfo &info);
    void writeArea(const WorkArea &area);
    // Writes the text item at `first` joined with the items after it that continue its run; returns
    // the last item written.
    int writeJoinedText(const WorkArea &area, int first);
    // Closes whatever is open, at the end of a piece.
    void closeAll();
    void openParagraph(int style, bool rule);
    void closeParagraph(bool lastInCell);
    void closeCell();
    void startTable(const WorkArea &area, int index);
    void carryPendingStarts();

    ExportDocumentInfo m_info;
    // The section link found last, by the item's location tag: the items of one link share a tag, and
    // each is looked up for its run. Tags are reused after a section, so this lasts one area.
    mutable LocationTag m_lastLinkTag = -1;
    mutable int m_lastLinkPosition = -1;
    TextStyleSheet m_textStyles;
    QStringList m_pendingAnchors;
    bool m_pendingPageBreak = false;
    bool m_paragraphOpen = false;
    bool m_paragraphEmpty = true;
    bool m_inTable = false;
    bool m_inCell = false;
    bool m_cellHasParagraph = false;
    int m_cell = 0;
};

// A document writer whose file is one stream of text, written through a QSaveFile: its beginning and
// end are collected in a buffer, the pieces written as they come.
class StreamedExportWriter : public DocumentExportWriter {
public:
    bool writePiece(ReportPiece &piece) override;
    void cancel() override;
    QString errorString() const override { return m_error; }

protected:
    bool openDocument(const QString &path) override;
    bool closeDocument() override;
    void takePieceBytes(ReportPiece &piece) override;
    qint64 pieceBytes() const override { return m_out.size(); }
    // Writes the buffer out when it holds enough.
    bool flushSection();

    // The bytes not yet written to the file; the writer appends to it.
    ExportBuffer m_out;

private:
    bool writeOut();

    QSaveFile m_file;
    std::optional<FileWriteback> m_writeback; // of m_file, from its opening
    QString m_error;
};

} // namespace telvor
