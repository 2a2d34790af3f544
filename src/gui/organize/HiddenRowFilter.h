#pragma once

#include <QSortFilterProxyModel>

namespace telvor::gui {

// Leaves out the rows an Organize list marks hidden, and sorts by a clicked header: cells that
// both read as whole numbers compare as numbers (the tag counts), others as text without case.
class HiddenRowFilter final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit HiddenRowFilter(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

} // namespace telvor::gui
