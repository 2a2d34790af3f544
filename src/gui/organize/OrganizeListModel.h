#pragma once

#include "organize/OrganizeLists.h"

#include <QAbstractItemModel>
#include <QStringList>

#include <functional>

namespace telvor::gui {

// An item model over one list of the organize state: it holds no rows of its own and answers every
// question from the live list, so what the window shows cannot drift from what the processing run
// reads. The state has no notifications; whoever changes it calls refresh() afterwards, which
// tells the views what changed (every cell, and the row count when it moved).
//
// Rows of the view map to rows of the list through listRow()/listIndex(); a check box change or an
// in-place edit goes to the handlers, which call the state's own operation and say whether it took.
//
// Roles: the cell text (display and edit), the check box (shown rows only), bold and struck-out
// fonts, and the extra roles below for the view's drawing and filtering.
class OrganizeListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        HiddenRole = Qt::UserRole + 1,  // bool: the row is hidden
        CheckBoxDisabledRole,           // bool: a check box is shown but cannot be changed
        ListRowRole,                    // int: the row's index in the list
    };

    using ListGetter = std::function<const GridList &()>;
    using CheckHandler = std::function<bool(int row, bool checked)>;
    using EditHandler = std::function<bool(int row, int column, const QString &text)>;
    // Whether a cell is drawn bold beyond what its row says, decided as it is drawn.
    using BoldTest = std::function<bool(int row, int column)>;

    OrganizeListModel(ListGetter list, QStringList headers, QObject *parent = nullptr);

    void setCheckHandler(CheckHandler handler) { m_onCheck = std::move(handler); }
    void setEditHandler(EditHandler handler) { m_onEdit = std::move(handler); }
    void setBoldTest(BoldTest test) { m_boldTest = std::move(test); }
    // Columns the user may edit in place (on rows that allow editing).
    void setEditableColumns(QList<int> columns) { m_editableColumns = std::move(columns); }

    // The list changed: cells (and the row count) are announced to the views.
    virtual void refresh() = 0;
    // The list row a model index shows; -1 for none.
    virtual int listRow(const QModelIndex &index) const = 0;
    // The model index that shows a list row; invalid for a row out of range.
    virtual QModelIndex listIndex(int row, int column) const = 0;

    const GridList &list() const { return m_list(); }

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    // The row a valid index shows, or null when the list has changed under the view.
    const GridRow *rowAt(const QModelIndex &index) const;

private:
    ListGetter m_list;
    QStringList m_headers;
    QList<int> m_editableColumns;
    CheckHandler m_onCheck;
    EditHandler m_onEdit;
    BoldTest m_boldTest;
};

// A flat list (GEDCOMs, Families, Tags): one model row per list row. Only the row count is kept,
// so that the views hear of a changed count through the model's own signals.
class FlatListModel final : public OrganizeListModel {
    Q_OBJECT
public:
    FlatListModel(ListGetter list, QStringList headers, QObject *parent = nullptr);

    void refresh() override;
    int listRow(const QModelIndex &index) const override;
    QModelIndex listIndex(int row, int column) const override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;

private:
    int m_rowCount = -1;
};

// The Report list as a two-level tree: each group row at the top, its entries under it. Only the
// positions of the group rows are kept, rebuilt when the list's length changes.
class GroupedListModel final : public OrganizeListModel {
    Q_OBJECT
public:
    GroupedListModel(ListGetter list, QStringList headers, QObject *parent = nullptr);

    void refresh() override;
    int listRow(const QModelIndex &index) const override;
    QModelIndex listIndex(int row, int column) const override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;

private:
    void locateGroups();
    int childCount(int group) const;

    QList<int> m_groupRows; // list rows of the group rows, in order
    int m_length = -1;
};

} // namespace telvor::gui
