/*
 * Fills the flat item list. Every adder goes through append, which puts a default item at the end
 * and hands it back for the caller to set the fields its kind uses. Tables exist only through call
 * order: beginTable, addCell before each cell's items, endTable.
 */
#include "WorkArea.h"

namespace telvor {

WorkArea::Item &WorkArea::append(Kind kind, LocationTag tag)
{
    // The reference holds only until the next item is added, since growth may move the vector's
    // items.
    Item &item = m_items.emplace_back();
    item.kind = kind;
    item.tag = tag;
    return item;
}

void WorkArea::addText(const QString &text, int style, int paragraph, LocationTag tag)
{
    Item &item = append(Kind::Text, tag);
    item.text = text;
    item.style = quint8(style);
    item.paragraph = qint8(paragraph);
}

void WorkArea::addTab(int style, int paragraph, LocationTag tag)
{
    Item &item = append(Kind::Tab, tag);
    item.style = quint8(style);
    item.paragraph = qint8(paragraph);
}

void WorkArea::addLine(LocationTag tag) { append(Kind::Line, tag); }

void WorkArea::beginTable(LocationTag tag) { append(Kind::TableStart, tag); }

void WorkArea::addCell(int widthPercent, LocationTag tag)
{
    // Clamped before narrowing: 130 becomes 100, whereas a bare quint8 cast would turn 300 into
    // 44.
    append(Kind::Cell, tag).widthPercent = quint8(qBound(0, widthPercent, 100));
}

void WorkArea::endTable(LocationTag tag) { append(Kind::TableEnd, tag); }

void WorkArea::addAnchor(const QString &name) { append(Kind::Anchor, -1).text = name; }

void WorkArea::addPageBreak() { append(Kind::PageBreak, -1); }

WorkArea::Item *WorkArea::lastTextItem()
{
    return !m_items.empty() && m_items.back().kind == Kind::Text ? &m_items.back() : nullptr;
}

const WorkArea::Item *WorkArea::lastTextItem() const
{
    return !m_items.empty() && m_items.back().kind == Kind::Text ? &m_items.back() : nullptr;
}

} // namespace telvor
