#pragma once

#include <QTreeView>

namespace telvor::gui {

class HiddenRowFilter;
class OrganizeListModel;

// The grid every Organize page shows a list in: rows of cells under a header, check boxes, bold
// and struck-out cells (from the model), hidden rows left out, in-place editing of one cell at a
// time, and rows moved by dragging. Rows are named by their index in the organize list, whatever
// the view's sorting or filtering.
//
// Keys: Space and F2 are handed to the page (its Select and Edit commands); inside an editor,
// Enter or Down end the edit and edit the same column of the next editable row, Up the previous
// one, Page Up/Down end it and move a page, Ctrl+Home/End end it and go to the first/last row,
// F2 ends it (Ctrl+A and Ctrl+Z are the editor's own).
class GridView final : public QTreeView {
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);

    // Shows a list; with `filtered`, hidden rows are left out and a header click sorts.
    void setListModel(OrganizeListModel *model, bool filtered);
    OrganizeListModel *listModel() const { return m_model; }

    // The list row of the focused row; -1 when none.
    int focusedRow() const;
    // Focuses a list row and scrolls it into view; false when it is not shown.
    bool focusRow(int listRow);
    // Starts editing a column of the focused row; false when it cannot be edited.
    bool editFocused(int column);
    bool isEditing() const { return state() == EditingState; }
    // The view's index of a cell of a list row; invalid when the row is not shown.
    QModelIndex viewIndex(int listRow, int column) const;
    // The list row shown at a point of the viewport; -1 when none.
    int rowAt(const QPoint &point) const;

    // The model is refreshed and the focused row kept.
    void refresh();

Q_SIGNALS:
    void focusedRowChanged(int listRow);
    void rowDoubleClicked(int listRow);
    void spacePressed();
    void editKeyPressed();
    // A dragged row was dropped on another row.
    void rowDropped(int fromListRow, int toListRow);
    void editStarted();
    void editEnded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    friend class GridItemDelegate;
    // The editor's keys after the edit has ended.
    void editNeighbour(int column, int step);
    void movePage(int step);
    void focusEnd(bool last);

    OrganizeListModel *m_model = nullptr;
    HiddenRowFilter *m_filter = nullptr;
    int m_dragRow = -1;
};

} // namespace telvor::gui
