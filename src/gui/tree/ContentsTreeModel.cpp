/*
 * Turns an outline's flat item list into a tree that Qt views can walk. setOutline builds the
 * lookup arrays in linear time, and from then on index, parent and rowCount answer from those
 * arrays alone. An index carries its item number as internal id, and item −1 stands for the top
 * level, which is why the child tables are shifted by one. Only data and the position lookups go
 * back to the borrowed outline.
 */
#include "ContentsTreeModel.h"

#include "report/SectionList.h"

#include <QFont>

#include <algorithm>

namespace telvor::gui {

ContentsTreeModel::ContentsTreeModel(QObject *parent) : QAbstractItemModel(parent) {}

void ContentsTreeModel::setOutline(const ReportOutline *outline, LabelFunction label)
{
    beginResetModel();
    m_outline = outline;
    m_label = std::move(label);
    m_parents.clear();
    m_rows.clear();
    m_children.clear();
    // Two zeros give the top level an empty range, so childCount(-1) works without an outline.
    m_childStart.assign(2, 0);
    if (outline) {
        const std::vector<OutlineItem> &items = outline->treeItems();
        const size_t n = items.size();
        m_parents.resize(n);
        m_rows.resize(n);
        // Counting pass, then each parent's children in outline order.
        std::vector<int> counts(n + 1, 0);
        for (size_t i = 0; i < n; ++i) {
            // A parent counts only if it comes earlier in the list. A negative, forward or self
            // reference puts the item at the top level, which also rules out cycles.
            const int parent = items[i].parent >= 0 && size_t(items[i].parent) < i ? items[i].parent : -1;
            m_parents[i] = parent;
            m_rows[i] = counts[size_t(parent + 1)]++;
        }
        // Parents −1, 0, 0, −1 give counts 2, 2, 0, 0, 0, starts 0, 2, 4, 4, 4, 4 and children 0,
        // 3, 1, 2: the top level is the range 0 to 2, item 0 has the range 2 to 4.
        m_childStart.assign(n + 2, 0);
        for (size_t slot = 0; slot <= n; ++slot)
            m_childStart[slot + 1] = m_childStart[slot] + counts[slot];
        m_children.resize(n);
        for (size_t i = 0; i < n; ++i)
            m_children[size_t(m_childStart[size_t(m_parents[i] + 1)] + m_rows[i])] = int(i);
    }
    endResetModel();
}

void ContentsTreeModel::setPointSize(int points)
{
    if (points == m_pointSize)
        return;
    m_pointSize = points;
    refreshLabels();
}

void ContentsTreeModel::refreshLabels()
{
    // Every label is computed again at the next paint; the top rows stand for all of them.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole, Qt::FontRole});
    // No row moves here, so persistent indexes need no update.
    Q_EMIT layoutChanged();
}

int ContentsTreeModel::itemOf(const QModelIndex &index) const
{
    // Another model's internal id would mean nothing here.
    if (!index.isValid() || index.model() != this)
        return -1;
    return int(index.internalId());
}

QModelIndex ContentsTreeModel::indexOfItem(int item) const
{
    // The −1 of a top-level item's parent ends here as an invalid index, which is Qt's root.
    if (item < 0 || size_t(item) >= m_parents.size())
        return {};
    return createIndex(m_rows[size_t(item)], 0, quintptr(item));
}

int ContentsTreeModel::positionOf(const QModelIndex &index) const
{
    // Don't pass an index kept from before a reset: m_outline may be null by then.
    const int item = itemOf(index);
    return item < 0 ? -1 : m_outline->treeItems()[size_t(item)].position;
}

QString ContentsTreeModel::sectionIdOf(const QModelIndex &index) const
{
    const int position = positionOf(index);
    return position < 0 ? QString() : m_outline->sections().at(position);
}

QModelIndex ContentsTreeModel::indexAtOrBefore(int position) const
{
    if (!m_outline || position < 0)
        return {};
    // Items are in section order, so their positions grow with the item number.
    const std::vector<OutlineItem> &items = m_outline->treeItems();
    // With positions 0, 4 and 9, position 6 stops at the 9 and the result is item 1. Of several
    // items at one position the last is taken.
    const auto after = std::upper_bound(items.begin(), items.end(), position,
                                        [](int p, const OutlineItem &item) { return p < item.position; });
    if (after == items.begin())
        return {};
    return indexOfItem(int(after - items.begin()) - 1);
}

QModelIndex ContentsTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    const int item = parent.isValid() ? itemOf(parent) : -1;
    // A foreign parent must not pass for the root, which is also −1.
    if (parent.isValid() && item < 0)
        return {};
    if (row >= childCount(item))
        return {};
    return createIndex(row, 0, quintptr(m_children[size_t(childBegin(item) + row)]));
}

QModelIndex ContentsTreeModel::parent(const QModelIndex &child) const
{
    const int item = itemOf(child);
    if (item < 0)
        return {};
    return indexOfItem(m_parents[size_t(item)]);
}

int ContentsTreeModel::rowCount(const QModelIndex &parent) const
{
    // An invalid parent has column −1 and so goes on to the top level.
    if (parent.column() > 0)
        return 0;
    const int item = parent.isValid() ? itemOf(parent) : -1;
    if (parent.isValid() && item < 0)
        return 0;
    return childCount(item);
}

int ContentsTreeModel::columnCount(const QModelIndex &) const { return 1; }

bool ContentsTreeModel::hasChildren(const QModelIndex &parent) const { return rowCount(parent) > 0; }

QVariant ContentsTreeModel::data(const QModelIndex &index, int role) const
{
    const int item = itemOf(index);
    if (item < 0)
        return {};
    if (role == Qt::DisplayRole) {
        QString text = m_label ? m_label(sectionIdOf(index)) : sectionIdOf(index);
        const int children = childCount(item);
        // Direct children only, not all descendants.
        if (children > 0 && m_showCounts && m_showCounts())
            text += QStringLiteral(" (") + QString::number(children) + u')';
        return text;
    }
    if (role == Qt::FontRole) {
        QFont font;
        font.setPointSize(m_pointSize);
        return font;
    }
    return {};
}

} // namespace telvor::gui
