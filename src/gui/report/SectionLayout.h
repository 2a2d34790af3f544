#pragma once

#include "report/WorkArea.h"

#include <QTextCursor>

namespace telvor::gui {

class ReportFormats;

// Lays out the items one section left in the screen's work area as paragraphs of the view's
// document: text and tab items become text in their style's format carrying their location tag, a
// line becomes a paragraph with a rule, a one-row table becomes a borderless full-width table with
// the cells' widths, and every paragraph is marked with the section's position.
//
// The cursor must stand in an empty paragraph that the section may fill (the document's only
// paragraph, or one made for it); the section's first paragraph takes it over, the others follow.
// Afterwards the cursor stands at the end of what was written.
class SectionLayout {
public:
    SectionLayout(const ReportFormats &formats, QTextCursor &cursor, int sectionPosition);

    void write(const WorkArea &area);

private:
    void startParagraph(int paragraphStyle);
    void writeText(const WorkAreaItem &item, const QString &text);
    void writeLine();
    int writeTable(const WorkArea &area, int start);

    const ReportFormats &m_formats;
    QTextCursor &m_cursor;
    int m_section;
    // The cursor's paragraph is still empty and was never started: the next paragraph takes it over.
    bool m_fresh = true;
};

} // namespace telvor::gui
