/*
 * Puts the list of families into a grid and turns buttons, keys, double clicks and drops into
 * operations on the shared OrganizeState. The model reads the rows straight from the state, so
 * nothing is copied here. An operation changes the state first, then edited() gives the window
 * notice of it, and then the focus is set by list row. Refusals and warnings go out through
 * warn(), and updateButtons() follows the focused row.
 */
#include "FamiliesPage.h"

#include "GridView.h"
#include "OrganizeListModel.h"
#include "OrganizeWindowHost.h"
#include "organize/OrganizeState.h"
#include "shell/UserDialogs.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace telvor::gui {

FamiliesPage::FamiliesPage(OrganizeContext context, QWidget *parent) : ListPage(std::move(context), parent)
{
    // The lambdas below keep a reference to this state, so it has to outlive the page and its
    // model.
    OrganizeState &state = m_context.state;
    auto *model = new FlatListModel([&state]() -> const GridList & { return state.families(); },
                                    {QStringLiteral("Family of"), QStringLiteral("GEDCOM"), QStringLiteral("Num"),
                                     QStringLiteral("ID"), QStringLiteral("IndiID"), QStringLiteral("DefaultID")},
                                    this);
    model->setEditableColumns({FamilyColumn::ID});
    model->setBoldTest([&state](int row, int column) { return column == FamilyColumn::ID && state.IsFamilyIdBold(row); });
    // The returned flag tells the model whether the cell changed; editTaken() also queues the
    // warnings until the editor has closed.
    model->setEditHandler(
        [this](int row, int, const QString &text) { return editTaken(m_context.state.SetFamilyID(row, text)); });
    // The model goes in before setCheckOperation(), which installs its handler on the view's model
    // and would find none earlier. Without the filter every row is shown and header clicks do not
    // sort.
    m_view->setListModel(model, false);
    setCheckOperation([&state](int row, bool checked) { return state.SetFamilyChecked(row, checked); });
    m_view->setColumnHidden(FamilyColumn::DefaultID, true);
    m_view->setColumnWidth(FamilyColumn::FamilyOf, 260);
    m_view->setColumnWidth(FamilyColumn::Gedcom, 90);
    m_view->setColumnWidth(FamilyColumn::Num, 50);
    m_view->setColumnWidth(FamilyColumn::ID, 90);

    // Buttons start disabled; this one waits for setAddEnabled(), the others for updateButtons().
    addButton(PageCaption::Add, [this] { addFromReport(); });
    addButton(PageCaption::Remove, [this] { remove(); });
    addButtonSpacing();
    addButton(PageCaption::MoveUp, [this] { move(-1); });
    addButton(PageCaption::MoveDown, [this] { move(+1); });
    addButtonSpacing();
    addButton(PageCaption::Select, [this] { toggleFocused(); });
    addEditButton(PageCaption::EditId, FamilyColumn::ID);
    buttonColumn()->addStretch(1);

    connect(m_view, &GridView::spacePressed, this, [this] { toggleFocused(); });
    connect(m_view, &GridView::editKeyPressed, this, [this] { m_view->editFocused(FamilyColumn::ID); });
    connect(m_view, &GridView::rowDoubleClicked, this, &FamiliesPage::showSectionOf);
    // MoveFamily() decides whether the drop is allowed; rowMoved() does nothing when it returns
    // false.
    connect(m_view, &GridView::rowDropped, this,
            [this](int from, int to) { rowMoved(m_context.state.MoveFamily(from, to), to); });
}

// updateButtons() leaves this button alone, so the state set here lasts until the next call.
void FamiliesPage::setAddEnabled(bool enabled) { button(PageCaption::Add)->setEnabled(enabled); }

// Changes nothing in the list: it shows the names section, explains the next step and brings the
// main window forward last, after the message.
void FamiliesPage::addFromReport()
{
    m_context.host.showSection(QStringLiteral("~HNAME"));
    m_context.host.dialogs().information(QStringLiteral("Select who is to be included\r\nand then do \"Add Family Of\"\r\n"
                                                        "(using right-click, menu or button)"));
    m_context.host.activateMainWindow();
}

void FamiliesPage::remove()
{
    const int row = m_view->focusedRow();
    if (row < 0)
        return;
    // An empty string means the row was removed; otherwise the text is the reason to show.
    const QString refusal = m_context.state.DeleteFromOrganizeFamiliesList(row);
    if (!refusal.isEmpty()) {
        warn({refusal});
        return;
    }
    edited();
    // The same index now names the row that followed the removed one: after row 2 goes, the former
    // row 3 is focused.
    m_view->focusRow(row);
}

void FamiliesPage::move(int step)
{
    // Row 2 with step -1 asks for MoveFamily(2, 1) and then focuses row 1.
    const int row = m_view->focusedRow();
    rowMoved(m_context.state.MoveFamily(row, row + step), row + step);
}

void FamiliesPage::showSectionOf(int row)
{
    const OrganizeState &state = m_context.state;
    const QString key = state.FamilyIndiID(row);
    QString section;
    // This row is recognised by its position, not by its key, so it is tested before the key
    // comparisons.
    if (row == state.relatedThroughMarriageRow())
        section = QStringLiteral("~TOTREL");
    else if (key == EveryoneElseKey())
        section = QStringLiteral("~TELSE");
    else if (key == EveryoneKey())
        section = QStringLiteral("~TEVERY");
    else if (m_context.host.reportHasSection(QStringLiteral("T") + key))
        section = QStringLiteral("T") + key;
    else
        section = QStringLiteral("I") + key;
    m_context.host.showSection(section);
}

void FamiliesPage::updateButtons()
{
    const OrganizeState &state = m_context.state;
    const int row = m_view->focusedRow();
    const bool familyRow = state.isFamilyRow(row);
    // Remove stays available on the fixed rows, where it explains why they stay.
    button(PageCaption::Remove)->setEnabled(row >= 0);
    button(PageCaption::MoveUp)->setEnabled(familyRow && row > 0);
    // The last family must not move below the fixed rows. With families in rows 0 to 2, row 2 gets
    // no Move Down because row 3 is not a family row.
    button(PageCaption::MoveDown)->setEnabled(familyRow && state.isFamilyRow(row + 1));
    button(PageCaption::Select)->setEnabled(row >= 0);
    button(PageCaption::EditId)->setEnabled(row >= 0);
}

} // namespace telvor::gui
