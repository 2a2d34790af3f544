#pragma once

#include "ExportWriter.h"

#include <vector>

namespace telvor {

// Writes a report's work areas as one RTF document (A4, margins of 20 mm): the report's font, a
// colour table of the styles' colours, the paragraph styles as \s1 … \s44 and the text styles as
// character styles \cs50 … \cs91 in the style sheet (each run also carries its formatting, for
// readers that ignore style sheets), Unicode text as \uN? escapes, links as HYPERLINK fields (to the
// bookmark "A" + position for a section, else to the address), anchors as bookmarks, page breaks
// as \pagebb, rules as a paragraph's bottom border and tables as borderless rows with widths in
// percent.
class RtfWriter final : public StreamedExportWriter {
public:
    OutputTarget target() const override { return OutputTarget::RtfExport; }

    // The text with "\", "{" and "}" escaped, every character beyond ASCII as \uN? (N a signed 16-bit
    // number), a tab as \tab and a line break as \line.
    static void appendEscaped(ExportBuffer &out, QStringView text);

protected:
    bool openDocument(const QString &path) override;
    bool closeDocument() override;
    std::unique_ptr<DocumentExportWriter> sameFormat() const override { return std::make_unique<RtfWriter>(); }
    void startPieces() override { prepareFormats(); }
    void beginParagraph(const ParagraphStart &start) override;
    void endParagraph(bool empty, bool lastInCell) override;
    void writeText(const WorkAreaItem &item, const Link &link) override;
    void writeTab(const WorkAreaItem &item) override;
    void beginTable(const std::vector<int> &cellPercents) override;
    void beginCell(int index, int percent) override;
    void endCell() override;
    void endTable() override;

private:
    // The colour table and the formats of the styles, which the header and the paragraphs use.
    void prepareFormats();
    void appendHeader();
    // The formatting of a text style: its character style and its font, size, bold, underline and colour.
    QString runFormat(int style) const;
    void appendHyperlinkField(const QString &address);

    std::vector<StyleColour> m_colours;   // the colour table, 1-based in the file
    std::vector<QByteArray> m_runFormats; // per text style
    std::vector<QString> m_paragraphFormats;
    std::vector<QByteArray> m_paragraphStarts; // per paragraph style: its style number, properties and font
    bool m_plainWithoutGroup = true; // plain text is written in the paragraph's own format
};

} // namespace telvor
