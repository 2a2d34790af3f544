#pragma once

#include "DeflatedPart.h"
#include "ExportWriter.h"

#include <QTemporaryFile>

#include <memory>

namespace telvor {

// Writes a report's work areas as an Office Open XML word-processing package (A4, margins of
// 20 mm): the paragraph styles as "P0" … "P43" and the text styles as character styles "T0" … "T41"
// in the styles part; links as hyperlinks to the bookmark "A" + position of a section or to an
// external address; anchors as bookmarks; page breaks as a paragraph's page break before; rules as
// a paragraph's bottom border; tables as borderless one-row tables with widths in percent.
//
// The document part is written by hand (its markup is fixed and only texts need escaping); each
// piece's markup is compressed on the thread that made it, and the pieces are joined in a temporary
// file beside the target as they come; the hyperlinks' relationships are streamed into another.
// commit() packs them with libzip into a file that takes the target's name only when complete.
class DocxWriter final : public DocumentExportWriter {
public:
    DocxWriter();
    ~DocxWriter() override;

    OutputTarget target() const override { return OutputTarget::DocxExport; }
    bool writePiece(ReportPiece &piece) override;
    void cancel() override;
    QString errorString() const override { return m_error; }

protected:
    bool openDocument(const QString &path) override;
    bool closeDocument() override;
    std::unique_ptr<DocumentExportWriter> sameFormat() const override { return std::make_unique<DocxWriter>(); }
    // The piece's document markup compressed on its own, its links' relationships beside it.
    void takePieceBytes(ReportPiece &piece) override;
    qint64 pieceBytes() const override { return m_xml.size(); }
    void beginParagraph(const ParagraphStart &start) override;
    void endParagraph(bool empty, bool lastInCell) override;
    void writeText(const WorkAreaItem &item, const Link &link) override;
    void writeTab(const WorkAreaItem &item) override;
    void beginTable(const std::vector<int> &cellPercents) override;
    void beginCell(int index, int percent) override;
    void endCell() override;
    void endTable() override;

private:
    // Writes the parts' bytes to their files once there are enough of them, or all when final.
    bool flushParts(bool final);
    bool flushDocument(bool final);
    void beginRun(int style);
    void writeRunText(const QString &text);
    // Adds the relationship of an external link and writes its id as an attribute value. The ids are
    // made from the section's position and the link's number in it, so that pieces made apart never
    // share one.
    void addExternalRelation(const QString &address);
    QByteArray stylesPart() const;
    bool pack();
    void dropTemporaryFiles();

    QString m_path;
    QString m_error;
    DeflatedPart m_document;
    PieceDeflater m_pieceDeflater; // a writer of pieces compresses them with it
    std::unique_ptr<QTemporaryFile> m_relations;
    // The parts' bytes not yet written to their files.
    ExportBuffer m_xml;
    ExportBuffer m_rels;
    int m_nextBookmark = 0;
    int m_linkSection = 0;   // the position of the section being written, from its anchor
    int m_sectionLinks = 0;  // external links in it so far
    bool m_lastBlockIsTable = false;
};

} // namespace telvor
