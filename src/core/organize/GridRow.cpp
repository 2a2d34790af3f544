/*
 * Changes rows and cells of a list in display order; a row grows to reach a far column, while a
 * row index outside the list changes nothing.
 */
#include "GridRow.h"

#include <utility>

namespace telvor {

void GridRow::setCell(int column, const QString &text)
{
    if (column < 0)
        return;
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

void GridRow::setBold(int column, bool bold)
{
    // The mask has 32 bits, and a shift by 32 or more would be undefined.
    if (column < 0 || column >= 32)
        return;
    const quint32 bit = 1u << column;
    boldCells = bold ? (boldCells | bit) : (boldCells & ~bit);
}

void GridList::setCell(int index, int column, const QString &text)
{
    if (isValid(index))
        row(index).setCell(column, text);
}

int GridList::append(GridRow row)
{
    m_rows.push_back(std::move(row));
    return count() - 1;
}

int GridList::insert(int index, GridRow row)
{
    if (index < 0 || index > count())
        return -1;
    m_rows.insert(m_rows.begin() + index, std::move(row));
    return index;
}

bool GridList::remove(int index)
{
    if (!isValid(index))
        return false;
    m_rows.erase(m_rows.begin() + index);
    return true;
}

bool GridList::move(int from, int to)
{
    if (!isValid(from) || !isValid(to))
        return false;
    if (from == to)
        return true;
    GridRow taken = std::move(m_rows[size_t(from)]);
    m_rows.erase(m_rows.begin() + from);
    // The index counts after the removal: in A B C D, moving 0 to 2 gives B C A D, and the last
    // index puts the row at the end.
    m_rows.insert(m_rows.begin() + to, std::move(taken));
    return true;
}

int GridList::LookForItem(int column, const QString &text) const
{
    // A row too short for the column reads as empty there, so a search for empty text finds it.
    for (int i = 0; i < count(); ++i)
        if (row(i).cell(column) == text)
            return i;
    return -1;
}

} // namespace telvor
