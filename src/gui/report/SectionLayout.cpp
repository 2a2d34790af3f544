/*
 * Turns the items of a work area into paragraphs and tables of a text document. write walks the
 * items once and hands them to helpers, which share the caller's cursor and the m_fresh flag. That
 * flag says that the cursor's paragraph is empty and is to be taken over, not followed by a new
 * one. Paragraph formats are made for the section position, so the view can later read from a
 * paragraph which section it belongs to. A table sets the flag again for its cells and for the
 * paragraph behind it.
 */
#include "SectionLayout.h"

#include "ReportFormats.h"

#include <QTextTable>

namespace telvor::gui {

SectionLayout::SectionLayout(const ReportFormats &formats, QTextCursor &cursor, int sectionPosition)
    : m_formats(formats), m_cursor(cursor), m_section(sectionPosition)
{
}

void SectionLayout::write(const WorkArea &area)
{
    for (int i = 0; i < area.size(); ++i) {
        const WorkAreaItem &item = area.at(i);
        switch (item.kind) {
        case WorkAreaItem::Kind::Text:
            writeText(item, item.text);
            break;
        case WorkAreaItem::Kind::Tab:
            writeText(item, QStringLiteral("\t"));
            break;
        case WorkAreaItem::Kind::Line:
            writeLine();
            break;
        case WorkAreaItem::Kind::TableStart:
            // The table's items are used up here: with the start at 4 and the end item at 9, i
            // becomes 9 and the loop goes on at 10.
            i = writeTable(area, i);
            break;
        case WorkAreaItem::Kind::Cell:
        case WorkAreaItem::Kind::TableEnd:
        case WorkAreaItem::Kind::Anchor:
        case WorkAreaItem::Kind::PageBreak:
            break; // the screen has no pages and needs no anchors: sections are found by position
        }
    }
}

void SectionLayout::startParagraph(int paragraphStyle)
{
    const QTextBlockFormat format = m_formats.paragraph(paragraphStyle, m_section);
    if (m_fresh) {
        m_cursor.setBlockFormat(format);
        m_fresh = false;
    } else {
        m_cursor.insertBlock(format, m_formats.text(TextStyle::Normal));
    }
}

void SectionLayout::writeText(const WorkAreaItem &item, const QString &text)
{
    if (item.startsParagraph())
        startParagraph(item.paragraph);
    else if (m_fresh)
        startParagraph(ParagraphStyle::PlainLeft);
    // The paragraph has been started by now, so an item with empty text still gives a blank
    // paragraph.
    if (text.isEmpty())
        return;
    QTextCharFormat format = m_formats.text(item.style);
    // The view's onLinkClicked uses this tag to find the location record of the text clicked.
    format.setProperty(ReportProperty::Tag, item.tag);
    m_cursor.insertText(text, format);
}

void SectionLayout::writeLine()
{
    QTextBlockFormat format = m_formats.paragraph(ParagraphStyle::PlainLeft, m_section);
    format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    if (m_fresh) {
        m_cursor.setBlockFormat(format);
        // Cleared so that the next paragraph is inserted below the rule and does not replace its
        // format.
        m_fresh = false;
    } else {
        m_cursor.insertBlock(format, m_formats.text(TextStyle::Normal));
    }
}

// Returns the index of the table's end item.
int SectionLayout::writeTable(const WorkArea &area, int start)
{
    // A first pass finds the end and the widths, because insertTable needs the column count.
    // Without an end item, end is area.size(), which also ends the loop in write.
    QList<int> widths;
    int end = start + 1;
    for (; end < area.size() && area.at(end).kind != WorkAreaItem::Kind::TableEnd; ++end) {
        if (area.at(end).kind == WorkAreaItem::Kind::Cell)
            widths.append(area.at(end).widthPercent);
    }
    if (widths.isEmpty())
        return end;

    // A table cannot take over the paragraph it is put in: that paragraph stays before it.
    if (m_fresh)
        startParagraph(ParagraphStyle::PlainLeft);
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QList<QTextLength> constraints;
    for (int width : widths)
        constraints.append(QTextLength(QTextLength::PercentageLength, width));
    format.setColumnWidthConstraints(constraints);
    QTextTable *table = m_cursor.insertTable(1, int(widths.size()), format);

    int column = -1;
    for (int i = start + 1; i < end; ++i) {
        const WorkAreaItem &item = area.at(i);
        if (item.kind == WorkAreaItem::Kind::Cell) {
            ++column;
            // m_cursor is a reference, so this moves the caller's cursor into the cell, whose
            // empty paragraph the cell's first text takes over.
            m_cursor = table->cellAt(0, column).firstCursorPosition();
            m_fresh = true;
        } else if (item.kind == WorkAreaItem::Kind::Text) {
            writeText(item, item.text);
        } else if (item.kind == WorkAreaItem::Kind::Tab) {
            writeText(item, QStringLiteral("\t"));
        } else if (item.kind == WorkAreaItem::Kind::Line) {
            writeLine();
        }
    }
    // The paragraph after the table is where the section goes on.
    m_cursor.setPosition(table->lastPosition() + 1);
    m_fresh = true;
    return end;
}

} // namespace telvor::gui
