/*
 * Presents a live list to Qt views, either as a flat table or as a two-level tree. The base class
 * answers questions about cells, fonts, flags and edits by mapping an index to a list row with the
 * subclass's listRow() and fetching the list anew through the getter. The subclasses keep only the
 * shape last told to the views: a row count, or the positions of the group rows. After the list
 * changes, refresh() must run; it compares the list's length with the kept one and either resets
 * the model or announces changed cells.
 */
#include "OrganizeListModel.h"

#include <QFont>

namespace telvor::gui {

OrganizeListModel::OrganizeListModel(ListGetter list, QStringList headers, QObject *parent)
    : QAbstractItemModel(parent), m_list(std::move(list)), m_headers(std::move(headers))
{
}

int OrganizeListModel::columnCount(const QModelIndex &) const { return int(m_headers.size()); }

QVariant OrganizeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return {};
}

const GridRow *OrganizeListModel::rowAt(const QModelIndex &index) const
{
    // The kept shape can lag behind the live list until refresh() runs, so the row is checked
    // against the list as it is now. The pointer returned leads into that list and must not be
    // held across a change to it.
    const int row = listRow(index);
    const GridList &rows = m_list();
    return rows.isValid(row) ? &rows.row(row) : nullptr;
}

QVariant OrganizeListModel::data(const QModelIndex &index, int role) const
{
    const GridRow *row = rowAt(index);
    if (!row)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row->cell(column);
    case Qt::CheckStateRole:
        // Rows without a check box answer with an empty value instead of Qt::Unchecked, because a
        // view draws a box for any valid check state.
        if (column == 0 && row->showCheckBox)
            return row->checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::FontRole: {
        // The bold test is given the list row, not the model row; in the grouped model the two
        // differ.
        const bool bold = row->isBold(column) || (m_boldTest && m_boldTest(listRow(index), column));
        if (!row->strikedOut && !bold)
            return {};
        QFont font;
        font.setStrikeOut(row->strikedOut);
        font.setBold(bold);
        return font;
    }
    case HiddenRole:
        return row->hidden;
    case CheckBoxDisabledRole:
        return column == 0 && row->showCheckBox && !row->checkBoxEnabled;
    case ListRowRole:
        return listRow(index);
    default:
        return {};
    }
}

Qt::ItemFlags OrganizeListModel::flags(const QModelIndex &index) const
{
    const GridRow *row = rowAt(index);
    if (!row)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == 0 && row->isCheckable())
        result |= Qt::ItemIsUserCheckable;
    // Both the row and the column must permit editing. The column list starts empty, so nothing is
    // editable until setEditableColumns() is called.
    if (row->allowEdit && m_editableColumns.contains(index.column()))
        result |= Qt::ItemIsEditable;
    return result;
}

bool OrganizeListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const GridRow *row = rowAt(index);
    if (!row)
        return false;
    // Taken before a handler runs, since the handler may change the list and leave the row pointer
    // dangling.
    const int listIndexRow = listRow(index);
    bool taken = false;
    // Qt::Checked is 2, so a partial state of 1 reaches the handler as unchecked. No dataChanged
    // is emitted here; the views learn of the new value through refresh().
    if (role == Qt::CheckStateRole && index.column() == 0 && row->isCheckable() && m_onCheck)
        taken = m_onCheck(listIndexRow, value.toInt() == Qt::Checked);
    else if (role == Qt::EditRole && (flags(index) & Qt::ItemIsEditable) && m_onEdit)
        taken = m_onEdit(listIndexRow, index.column(), value.toString());
    return taken;
}

// ---- Flat lists ------------------------------------------------------------------------------------

FlatListModel::FlatListModel(ListGetter list, QStringList headers, QObject *parent)
    : OrganizeListModel(std::move(list), std::move(headers), parent), m_rowCount(this->list().count())
{
}

void FlatListModel::refresh()
{
    const int count = list().count();
    // A reset makes views drop their selection and current cell, so it is kept for a changed
    // count. Going from 5 rows to 6 resets; staying at 5 announces rows 0 to 4.
    if (count != m_rowCount) {
        beginResetModel();
        m_rowCount = count;
        endResetModel();
        return;
    }
    if (count > 0)
        Q_EMIT dataChanged(index(0, 0), index(count - 1, columnCount() - 1));
}

int FlatListModel::listRow(const QModelIndex &index) const { return index.isValid() ? index.row() : -1; }

QModelIndex FlatListModel::listIndex(int row, int column) const { return index(row, column); }

QModelIndex FlatListModel::index(int row, int column, const QModelIndex &parent) const
{
    // Bounds come from the kept count, not the live list, so indexes agree with what the views
    // were last told.
    if (parent.isValid() || row < 0 || row >= m_rowCount || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex FlatListModel::parent(const QModelIndex &) const { return {}; }

// A valid parent has no rows, which is what keeps the table from unfolding as a tree.
int FlatListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rowCount; }

// ---- The grouped Report list -----------------------------------------------------------------------

// An index's internal id: 0 for a group row, 1 + its group for an entry.

GroupedListModel::GroupedListModel(ListGetter list, QStringList headers, QObject *parent)
    : OrganizeListModel(std::move(list), std::move(headers), parent)
{
    locateGroups();
}

void GroupedListModel::locateGroups()
{
    const GridList &rows = list();
    m_groupRows.clear();
    for (int row = 0; row < rows.count(); ++row) {
        if (IsGroupRow(rows[row]))
            m_groupRows.append(row);
    }
    m_length = rows.count();
}

int GroupedListModel::childCount(int group) const
{
    if (group < 0 || group >= m_groupRows.size())
        return 0;
    // A group ends where the next begins, or at the end of the list for the last one. With group
    // rows at 0 and 4 in a list of 7, the groups have 4 - 0 - 1 = 3 and 7 - 4 - 1 = 2 entries.
    const int end = group + 1 < m_groupRows.size() ? m_groupRows.at(group + 1) : m_length;
    return end - m_groupRows.at(group) - 1;
}

void GroupedListModel::refresh()
{
    if (list().count() != m_length) {
        beginResetModel();
        // Must stay between the begin and end of the reset, because rowCount() and index() answer
        // from these positions.
        locateGroups();
        endResetModel();
        return;
    }
    const int last = columnCount() - 1;
    if (m_groupRows.isEmpty())
        return;
    Q_EMIT dataChanged(index(0, 0), index(int(m_groupRows.size()) - 1, last));
    // One dataChanged signal can only span cells under a single parent, so each group with entries
    // needs its own.
    for (int group = 0; group < m_groupRows.size(); ++group) {
        const int children = childCount(group);
        if (children > 0) {
            const QModelIndex parent = index(group, 0);
            Q_EMIT dataChanged(index(0, 0, parent), index(children - 1, last, parent));
        }
    }
}

int GroupedListModel::listRow(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    const quintptr id = index.internalId();
    if (id == 0)
        return m_groupRows.value(index.row(), -1);
    // With group rows at 0 and 4, the second entry of the second group has id 2 and row 1, giving
    // 4 + 1 + 1 = list row 6.
    return m_groupRows.value(int(id) - 1, -1) + 1 + index.row();
}

QModelIndex GroupedListModel::listIndex(int row, int column) const
{
    if (row < 0 || row >= m_length)
        return {};
    // Group rows are in ascending order, so searching from the back meets the owning group first.
    // List row 6 with groups at 0 and 4 stops at 4 and becomes entry 6 - 4 - 1 = 1 under group 1.
    for (int group = int(m_groupRows.size()) - 1; group >= 0; --group) {
        const int groupRow = m_groupRows.at(group);
        if (row == groupRow)
            return index(group, column);
        if (row > groupRow)
            return index(row - groupRow - 1, column, index(group, 0));
    }
    // Reached by entries ahead of the first group row, which have no parent to stand under.
    return {};
}

QModelIndex GroupedListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column >= columnCount() || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_groupRows.size() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0 || row >= childCount(parent.row()))
        return {};
    // The added 1 keeps entries of group 0 distinct from group rows, whose id is 0.
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex GroupedListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // The parent is given in column 0, as Qt's tree convention expects; rowCount() likewise
    // reports children only for that column.
    return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int GroupedListModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_groupRows.size());
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    return childCount(parent.row());
}

} // namespace telvor::gui
