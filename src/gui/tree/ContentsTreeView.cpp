/*
 * Keeps the chosen section of the contents tree in m_selected and reports it by signals. A change
 * of the current item passes through currentChanged, which emits sectionChosen only if
 * focusPosition did not cause it.
 */
#include "ContentsTreeView.h"

#include <QFocusEvent>
#include <QHeaderView>

namespace telvor::gui {

ContentsTreeView::ContentsTreeView(QWidget *parent) : QTreeView(parent), m_model(new ContentsTreeModel(this))
{
    setObjectName(QStringLiteral("contentsTree"));
    // Every row is one line of one font: the view need not measure rows it does not show.
    setUniformRowHeights(true);
    setHeaderHidden(true);
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(true);
    // A reset clears the selection model without signals, so currentChanged is not called and the
    // section must be dropped here.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_selected.clear();
        Q_EMIT selectedSectionChanged(m_selected);
    });
}

void ContentsTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    m_selected = m_model->sectionIdOf(current);
    Q_EMIT selectedSectionChanged(m_selected);
    if (!m_aligning && current.isValid() && m_model->positionOf(current) >= 0)
        Q_EMIT sectionChosen(m_selected);
}

bool ContentsTreeView::focusPosition(int position)
{
    const QModelIndex index = m_model->indexAtOrBefore(position);
    if (!index.isValid())
        return false;
    // Aligning the tree to the report shows nothing new.
    m_aligning = true;
    // currentChanged runs inside this call, so the flag must be set around it.
    setCurrentIndex(index);
    m_aligning = false;
    scrollTo(index, QAbstractItemView::PositionAtCenter);
    return true;
}

void ContentsTreeView::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    const QModelIndex current = currentIndex();
    // setSelectedSection can change m_selected without moving the current item. Clearing the
    // current index makes a click on that same item a change again.
    if (current.isValid() && m_model->sectionIdOf(current) != m_selected) {
        selectionModel()->clear();
        m_selected.clear();
    }
}

} // namespace telvor::gui
