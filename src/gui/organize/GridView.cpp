/*
 * Translates between positions in the organize list and what the tree view shows, and turns user
 * input into signals for the page. Outgoing rows pass from the view index through the optional
 * filter to the model's list row, and viewIndex() goes the other way. Editing starts by explicit
 * calls to edit(); the delegate catches navigation keys in the open editor, ends the edit and
 * sends the view on. Dragging moves no data: a drop is reported as two list rows, and the receiver
 * decides what happens.
 */
#include "GridView.h"

#include "HiddenRowFilter.h"
#include "OrganizeListModel.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStyledItemDelegate>

namespace telvor::gui {

// Draws a check box that cannot be changed greyed, and turns the editor's navigation keys into
// the grid's commands.
class GridItemDelegate final : public QStyledItemDelegate {
public:
    explicit GridItemDelegate(GridView *view) : QStyledItemDelegate(view), m_view(view) {}

protected:
    // Only the painting changes; the cell's item flags are not touched.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(OrganizeListModel::CheckBoxDisabledRole).toBool())
            option->state &= ~QStyle::State_Enabled;
    }

    // The view installs its delegate as event filter on the editor, so these keys arrive here
    // before the editor sees them. Returning true consumes a key, which keeps the standard
    // delegate from acting on it as well.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (!editor || event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        // Read before the edit ends, because committing runs the page's edit handler, which may
        // refresh the view and shift the current index.
        const int column = m_view->currentIndex().column();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            endEdit(editor);
            m_view->editNeighbour(column, +1);
            return true;
        case Qt::Key_Up:
            endEdit(editor);
            m_view->editNeighbour(column, -1);
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            endEdit(editor);
            m_view->movePage(key->key() == Qt::Key_PageDown ? +1 : -1);
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
            // Plain Home and End stay with the editor, where they move the text cursor.
            if (!ctrl)
                break;
            endEdit(editor);
            m_view->focusEnd(key->key() == Qt::Key_End);
            return true;
        case Qt::Key_F2:
            endEdit(editor);
            return true;
        default:
            break;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // Commits before closing, as the text would otherwise be lost. Warnings raised by the commit
    // find the view still editing and are queued; closing then emits editEnded(), which shows
    // them. NoHint keeps the view from opening another editor by itself.
    void endEdit(QWidget *editor)
    {
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

    GridView *m_view;
};

GridView::GridView(QWidget *parent) : QTreeView(parent)
{
    setItemDelegate(new GridItemDelegate(this));
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    // Switches off the built-in ways to start an edit. Calls that pass AllEditTriggers still work,
    // because Qt treats that value as a forced start.
    setEditTriggers(NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(InternalMove);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(true);
}

void GridView::setListModel(OrganizeListModel *model, bool filtered)
{
    m_model = model;
    if (filtered) {
        // The filter belongs to the view, but the view does not take ownership of the model.
        m_filter = new HiddenRowFilter(this);
        m_filter->setSourceModel(model);
        setModel(m_filter);
        setSortingEnabled(true);
        // Comes after setSortingEnabled(), which sorts at once by the header's current indicator;
        // column -1 restores the source order.
        sortByColumn(-1, Qt::AscendingOrder); // list order until a header is clicked
    } else {
        setModel(model);
    }
}

QModelIndex GridView::viewIndex(int listRow, int column) const
{
    const QModelIndex source = m_model ? m_model->listIndex(listRow, column) : QModelIndex();
    // A row the filter leaves out maps to an invalid index, which callers take as not shown.
    return m_filter ? m_filter->mapFromSource(source) : source;
}

int GridView::focusedRow() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !m_model)
        return -1;
    return m_model->listRow(m_filter ? m_filter->mapToSource(current) : current);
}

int GridView::rowAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || !m_model)
        return -1;
    return m_model->listRow(m_filter ? m_filter->mapToSource(index) : index);
}

bool GridView::focusRow(int listRow)
{
    // Keeps the current column, so that changing rows does not move the user to another cell;
    // column 0 serves when nothing is current.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex index = viewIndex(listRow, column);
    if (!index.isValid())
        return false;
    setCurrentIndex(index);
    scrollTo(index);
    return true;
}

bool GridView::editFocused(int column)
{
    const QModelIndex index = viewIndex(focusedRow(), column);
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable))
        return false;
    // The cell must be current before the editor opens, since the delegate and
    // ListPage::editEnded() both take the edited column from currentIndex().
    setCurrentIndex(index);
    return edit(index, AllEditTriggers, nullptr);
}

void GridView::refresh()
{
    if (!m_model)
        return;
    // Remembered as a list row, because a view index may not survive the model's refresh. If the
    // row is no longer shown, focusRow() fails and leaves the focus as it is.
    const int focused = focusedRow();
    m_model->refresh();
    if (!model()->hasChildren(QModelIndex()) || focused < 0)
        return;
    if (focusedRow() != focused)
        focusRow(focused);
}

void GridView::editNeighbour(int column, int step)
{
    QModelIndex index = currentIndex().siblingAtColumn(column);
    const QModelIndex start = index;
    // Goes in view order, so sorting and filtering are respected, and skips rows whose cell cannot
    // be edited. If the row below is locked, the second one below is taken. If none is found,
    // index still names the starting cell, which is opened again.
    for (QModelIndex next = step > 0 ? indexBelow(index) : indexAbove(index); next.isValid();
         next = step > 0 ? indexBelow(next) : indexAbove(next)) {
        const QModelIndex cell = next.siblingAtColumn(column);
        if (cell.flags() & Qt::ItemIsEditable) {
            index = cell;
            break;
        }
    }
    if (!index.isValid())
        index = start;
    setCurrentIndex(index);
    scrollTo(index);
    edit(index, AllEditTriggers, nullptr);
}

void GridView::movePage(int step)
{
    // moveCursor() only works out the target index; setCurrentIndex() makes the move.
    setCurrentIndex(moveCursor(step > 0 ? MovePageDown : MovePageUp, Qt::NoModifier));
    scrollTo(currentIndex());
}

void GridView::focusEnd(bool last)
{
    setCurrentIndex(moveCursor(last ? MoveEnd : MoveHome, Qt::NoModifier));
    scrollTo(currentIndex());
}

bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool started = QTreeView::edit(index, trigger, event);
    if (started && trigger != NoEditTriggers)
        Q_EMIT editStarted();
    return started;
}

void GridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The base class goes first so that the view has left its editing state when editEnded() is
    // heard.
    QTreeView::closeEditor(editor, hint);
    Q_EMIT editEnded();
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    // A move between cells of one row is not reported, as listeners care about rows alone.
    if (current.row() != previous.row() || current.parent() != previous.parent() || current.isValid() != previous.isValid())
        Q_EMIT focusedRowChanged(focusedRow());
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // Keys with modifiers, and keys during an edit, go to the base class. Returning after the
    // signal stops QTreeView from giving Space or F2 a meaning of its own.
    if (state() != EditingState && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Space) {
            Q_EMIT spacePressed();
            return;
        }
        if (event->key() == Qt::Key_F2) {
            Q_EMIT editKeyPressed();
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Taken before the base class handles the event, so the signal names the row that was under
    // the pointer; a click on empty space gives -1 and no signal.
    const int row = rowAt(event->position().toPoint());
    QTreeView::mouseDoubleClickEvent(event);
    if (row >= 0)
        Q_EMIT rowDoubleClicked(row);
}

// Rows dragged within the grid move; anything else (files from the desktop) is left to the window.
void GridView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    // The dragged row is the focused one, noted here for the move and drop handlers.
    m_dragRow = focusedRow();
    QTreeView::dragEnterEvent(event);
}

void GridView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTreeView::dragMoveEvent(event);
    const int target = rowAt(event->position().toPoint());
    // Tested after the base class, which may have accepted the event: empty space and the dragged
    // row itself are no targets.
    if (target < 0 || target == m_dragRow)
        event->ignore();
}

void GridView::dropEvent(QDropEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    const int target = rowAt(event->position().toPoint());
    const int from = m_dragRow;
    m_dragRow = -1;
    // The grid moves nothing itself: the page asks the state, which may refuse.
    event->setDropAction(Qt::IgnoreAction);
    // The drop is taken, but its action is not a move. After a completed MoveAction the base class
    // would remove the dragged row from the model itself.
    event->accept();
    // QTreeView::dropEvent() is not called, so its cleanup is done here: scrolling stops, the
    // dragging state ends and the drop indicator is painted over.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    if (from >= 0 && target >= 0 && target != from)
        Q_EMIT rowDropped(from, target);
}

} // namespace telvor::gui
