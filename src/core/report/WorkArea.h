#pragma once

#include "ReportSink.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace telvor {

// One item of a work area. Tables are flat: a TableStart, then for each cell a Cell item (its width
// in percent) followed by the cell's items, then a TableEnd; cells hold text, tab and line items.
struct WorkAreaItem {
    enum class Kind : quint8 {
        Text,       // text in a text style
        Tab,        // a tab stop in a text style
        Line,       // a horizontal line of its own
        TableStart, // a borderless one-row table of full width
        Cell,       // the start of a cell of widthPercent
        TableEnd,
        Anchor,     // a named place that links of a saved file lead to (text = name)
        PageBreak,  // the next item starts a new page
    };

    QString text;
    LocationTag tag = -1;
    Kind kind = Kind::Text;
    qint8 paragraph = -1; // Text and Tab: −1 continues the paragraph, else starts one in this style
    quint8 style = 0;     // Text and Tab: the text style
    quint8 widthPercent = 0; // Cell

    bool startsParagraph() const { return paragraph >= 0; }
};

// The work area: an in-memory document of items that print, preview and every export read, and that
// the screen's target collects a section in before the view lays it out.
//
// Ownership: the area owns its items and their texts (QString shares them with the writer's). It is
// filled by one target and read by one reader at a time; clear() empties it and keeps its capacity,
// so an export can fill and drain it one section at a time and stream a report of any size in the
// memory of its largest section.
class WorkArea {
public:
    using Item = WorkAreaItem;
    using Kind = WorkAreaItem::Kind;

    const std::vector<Item> &items() const { return m_items; }
    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    const Item &at(int index) const { return m_items[size_t(index)]; }

    void addText(const QString &text, int style, int paragraph, LocationTag tag);
    void addTab(int style, int paragraph, LocationTag tag);
    void addLine(LocationTag tag);
    void beginTable(LocationTag tag);
    void addCell(int widthPercent, LocationTag tag);
    void endTable(LocationTag tag);
    void addAnchor(const QString &name);
    void addPageBreak();

    // Appends an item as it is.
    void addItem(Item item) { m_items.push_back(std::move(item)); }
    // Removes the last item (the area must not be empty) and returns it.
    Item takeLast()
    {
        Item last = std::move(m_items.back());
        m_items.pop_back();
        return last;
    }

    // The last item when it is a text item, else nullptr.
    Item *lastTextItem();
    const Item *lastTextItem() const;

    // Empties the area; the memory stays for the next section.
    void clear() { m_items.clear(); }

private:
    Item &append(Kind kind, LocationTag tag);

    std::vector<Item> m_items;
};

} // namespace telvor
