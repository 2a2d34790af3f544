/*
 * Filters by the hidden mark read from each row's first column and orders cells by number where
 * both are numbers.
 */
#include "HiddenRowFilter.h"

#include "OrganizeListModel.h"

namespace telvor::gui {

HiddenRowFilter::HiddenRowFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Filtering and sorting are repeated when the source data changes.
    setDynamicSortFilter(true);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setSortLocaleAware(true);
}

bool HiddenRowFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return !index.data(OrganizeListModel::HiddenRole).toBool();
}

bool HiddenRowFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    bool leftIsNumber = false;
    bool rightIsNumber = false;
    const qlonglong a = left.data().toString().toLongLong(&leftIsNumber);
    const qlonglong b = right.data().toString().toLongLong(&rightIsNumber);
    // Puts 9 before 10, where text order would reverse them; a number against a word, or an empty
    // cell, compares as text.
    if (leftIsNumber && rightIsNumber)
        return a < b;
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace telvor::gui
