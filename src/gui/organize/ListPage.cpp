/*
 * Joins a grid and a column of buttons and carries the steps the list pages share. Ticks, moves
 * and edits arrive here with the state's answer; a change is announced through edited() before the
 * focus is set or warnings appear. Warnings wait in a queue while an editor is open, and
 * editEnded() empties it.
 */
#include "ListPage.h"

#include "GridView.h"
#include "OrganizeListModel.h"
#include "OrganizeWindowHost.h"
#include "organize/OrganizeState.h"
#include "shell/UserDialogs.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace telvor::gui {

ListPage::ListPage(OrganizeContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_view(new GridView(this)), m_buttons(new QVBoxLayout)
{
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(m_buttons);
    connect(m_view, &GridView::focusedRowChanged, this, [this] { updateButtons(); });
    connect(m_view, &GridView::editEnded, this, &ListPage::editEnded);
}

void ListPage::refresh()
{
    m_view->refresh();
    updateButtons();
}

QPushButton *ListPage::addButton(const QString &caption, std::function<void()> onClick)
{
    auto *button = new QPushButton(caption, this);
    button->setEnabled(false);
    connect(button, &QPushButton::clicked, this, [onClick = std::move(onClick)] { onClick(); });
    m_buttons->addWidget(button);
    return button;
}

void ListPage::addButtonSpacing() { m_buttons->addSpacing(12); }

// Returns null for an unknown caption, so a page must have added every button that its
// updateButtons() looks up without a test.
QPushButton *ListPage::button(const QString &caption) const
{
    for (QPushButton *button : findChildren<QPushButton *>()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

// Needs the view's model to be set already; otherwise clicks on a check box would not reach the
// operation.
void ListPage::setCheckOperation(std::function<bool(int, bool)> operation)
{
    m_setChecked = std::move(operation);
    if (OrganizeListModel *model = m_view->listModel())
        model->setCheckHandler([this](int row, bool checked) { return checkRow(row, checked); });
}

bool ListPage::checkRow(int row, bool checked)
{
    if (!m_setChecked || !m_setChecked(row, checked))
        return false;
    edited();
    m_view->focusRow(row);
    return true;
}

void ListPage::toggleFocused()
{
    const int row = m_view->focusedRow();
    const GridList &rows = m_view->listModel()->list();
    // isValid() also covers the -1 of an unfocused grid.
    if (rows.isValid(row) && rows[row].isCheckable())
        checkRow(row, !rows[row].checked);
}

void ListPage::rowMoved(bool moved, int newRow)
{
    if (!moved)
        return;
    edited();
    m_view->focusRow(newRow);
}

bool ListPage::editTaken(const EditResult &result)
{
    // A refused edit may still carry warnings, so they are passed on whether or not the cell
    // changed.
    if (result.changed)
        edited();
    warn(result.warnings);
    return result.changed;
}

void ListPage::warn(const QStringList &warnings)
{
    m_pendingWarnings += warnings;
    if (!m_view->isEditing())
        editEnded();
}

QPushButton *ListPage::addEditButton(const QString &caption, int column)
{
    QPushButton *button = addButton(caption, [this, column] {
        // Pressing the button takes the focus from the editor and ends the edit, and editEnded()
        // sets the guard. The click that follows clears it here and returns; the next click edits
        // again.
        if (std::exchange(m_editGuard, false))
            return;
        m_view->editFocused(column);
    });
    m_editButtons.append({column, button});
    return button;
}

void ListPage::editEnded()
{
    const int column = m_view->currentIndex().column();
    QWidget *underPointer = QApplication::widgetAt(QCursor::pos());
    for (const auto &[buttonColumn, button] : m_editButtons) {
        if (buttonColumn == column && button == underPointer)
            m_editGuard = true;
    }
    // The queue is emptied before the first message appears, so a warning added meanwhile is
    // neither lost nor shown twice.
    const QStringList warnings = std::exchange(m_pendingWarnings, {});
    for (const QString &text : warnings)
        m_context.host.dialogs().information(text);
}

} // namespace telvor::gui
