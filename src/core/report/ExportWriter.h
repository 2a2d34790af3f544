#pragma once

#include "ExportBuffer.h"
#include "OutputTarget.h"
#include "ReportStyles.h"
#include "WorkArea.h"

#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <functional>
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

// A writer of one file format. It is given the work area section by section and writes each at
// once, so that a file of any size is written in the memory of its largest section.
//
// Ownership: the writer owns its file from begin() to commit() or cancel(); the file is written under
// a temporary name beside its path and takes the path only when commit() succeeds, so a failed or
// cancelled export leaves nothing behind and an older file of that name as it was. The work areas
// it is given are read during write() only.
class ExportWriter {
public:
    virtual ~ExportWriter() = default;

    virtual OutputTarget target() const = 0;
    // Starts the file. False when it cannot be written (errorString() says why).
    virtual bool begin(const QString &path, const ExportDocumentInfo &info) = 0;
    // Writes the items of a work area, which may be cleared afterwards.
    virtual bool write(const WorkArea &area) = 0;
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
class DocumentExportWriter : public ExportWriter {
public:
    bool begin(const QString &path, const ExportDocumentInfo &info) override;
    bool write(const WorkArea &area) override;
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
    // Called by commit() after the last paragraph is closed; false fails the export.
    virtual bool closeDocument() = 0;
    // Called at the end of every write().
    virtual bool flushSection() = 0;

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
    void openParagraph(int style, bool rule);
    void closeParagraph(bool lastInCell);
    void closeCell();
    void startTable(const WorkArea &area, int index);
    void carryPendingStarts();

    ExportDocumentInfo m_info;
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

// A document writer whose file is one stream of text, written through a QSaveFile: the sections are
// collected in a buffer and written out whenever it holds enough to be worth a write.
class StreamedExportWriter : public DocumentExportWriter {
public:
    void cancel() override;
    QString errorString() const override { return m_error; }

protected:
    bool openDocument(const QString &path) override;
    bool closeDocument() override;
    bool flushSection() override;

    // The bytes not yet written to the file; the writer appends to it.
    ExportBuffer m_out;

private:
    bool writeOut();

    QSaveFile m_file;
    QString m_error;
};

} // namespace telvor
