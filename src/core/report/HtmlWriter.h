#pragma once

#include "ExportWriter.h"

namespace telvor {

// Writes a report's work areas as one HTML5 page in UTF-8: the page title, the text styles as classes
// "t0" … "t41" and the paragraph styles as classes "p0" … "p43" in one style block, anchors as empty
// elements with their names as ids, rules as <hr>, tables as borderless tables with widths in percent.
// Every text is escaped and every link address passes ExportFileLinkAddress, so nothing from an input
// becomes markup, script or a link of another kind. Page breaks do not exist on a page.
class HtmlWriter final : public StreamedExportWriter {
public:
    OutputTarget target() const override { return OutputTarget::HtmlExport; }

    // The link address of an e-mail item of this format, whose text is shown masked: the word
    // "mailto:" as character references, then the address with "/@/" as "%40" and "/./" as "&#x2E;",
    // so that no address stands in the file in plain text.
    static QString EMailLinkAddress(const QString &itemText);
    // The text escaped for an element or a quoted attribute; a tab becomes a tab element, a line
    // break <br>.
    static void appendEscaped(ExportBuffer &out, QStringView text);

protected:
    bool openDocument(const QString &path) override;
    bool closeDocument() override;
    std::unique_ptr<DocumentExportWriter> sameFormat() const override { return std::make_unique<HtmlWriter>(); }
    void beginParagraph(const ParagraphStart &start) override;
    void endParagraph(bool empty, bool lastInCell) override;
    void writeText(const WorkAreaItem &item, const Link &link) override;
    void writeTab(const WorkAreaItem &item) override;
    void beginTable(const std::vector<int> &cellPercents) override;
    void beginCell(int index, int percent) override;
    void endCell() override;
    void endTable() override;

private:
    QString styleSheet() const;
    bool m_rule = false;
};

} // namespace telvor
