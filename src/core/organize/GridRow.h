#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace telvor {

// One row of an Organize list: string cells by column plus the per-row state a grid shows.
// Plain value: copying a list copies everything the window would need to show it again.
struct GridRow {
    QStringList cells;
    int level = 0;               // 0 top level; 1 an entry under a group row (the Report list)
    bool hidden = false;
    bool showCheckBox = false;
    bool checkBoxEnabled = true;
    bool checked = false;
    bool strikedOut = false;     // drawn struck through
    bool allowEdit = true;       // in-place editing allowed on this row
    quint32 boldCells = 0;       // bit c set: cell c drawn bold

    GridRow() = default;
    explicit GridRow(int columnCount) : cells(columnCount) {}

    // Empty for a column the row does not have.
    QString cell(int column) const { return column >= 0 && column < cells.size() ? cells.at(column) : QString(); }
    // Grows the row when the column is beyond its end.
    void setCell(int column, const QString &text);

    bool isBold(int column) const { return column >= 0 && column < 32 && (boldCells >> column) & 1u; }
    void setBold(int column, bool bold);

    // A check box that is shown and enabled: the user can change it.
    bool isCheckable() const { return showCheckBox && checkBoxEnabled; }

    friend bool operator==(const GridRow &, const GridRow &) = default;
};

// A list of rows in display order. Indexes are 0-based; out-of-range indexes are refused (the
// operation does nothing and reports false or -1), never undefined.
class GridList {
public:
    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    bool isValid(int index) const { return index >= 0 && index < count(); }

    const GridRow &row(int index) const { return m_rows.at(size_t(index)); }
    GridRow &row(int index) { return m_rows.at(size_t(index)); }
    const GridRow &operator[](int index) const { return row(index); }
    GridRow &operator[](int index) { return row(index); }

    // Empty when the row or the column does not exist.
    QString cell(int index, int column) const { return isValid(index) ? row(index).cell(column) : QString(); }
    void setCell(int index, int column, const QString &text);

    int append(GridRow row);
    // index == count() appends; returns the new row's index or -1.
    int insert(int index, GridRow row);
    bool remove(int index);
    // Takes the row out and puts it at `to` (counted after the removal, as the grid does).
    bool move(int from, int to);
    void clear() { m_rows.clear(); }

    // The first row, hidden ones included, whose cell equals text exactly; -1 when none.
    int LookForItem(int column, const QString &text) const;

    auto begin() const { return m_rows.begin(); }
    auto end() const { return m_rows.end(); }
    auto begin() { return m_rows.begin(); }
    auto end() { return m_rows.end(); }

    friend bool operator==(const GridList &, const GridList &) = default;

private:
    std::vector<GridRow> m_rows;
};

} // namespace telvor
