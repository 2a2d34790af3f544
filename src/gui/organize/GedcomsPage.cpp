/*
 * Shows the input files in reading order and passes additions, removals, moves, ticks and cell
 * edits to the shared OrganizeState. Some rows of the list can be hidden, and the grid leaves them
 * out, while row numbers here are always positions in the full list. Steps to a neighbouring row
 * therefore go through visibleNeighbour(), which moving, removing and the button states all rely
 * on. After a change edited() comes first, so that the view is up to date before a row is focused.
 */
#include "GedcomsPage.h"

#include "GridView.h"
#include "OrganizeListModel.h"
#include "OrganizeWindowHost.h"
#include "organize/OrganizeMessages.h"
#include "organize/OrganizeState.h"
#include "shell/UserDialogs.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace telvor::gui {

namespace {

// Also the key by which updateButtons() finds the button again, so both uses must share this
// constant.
const QString EditConcCaption = QStringLiteral("Edit &CONC");

} // namespace

GedcomsPage::GedcomsPage(OrganizeContext context, QWidget *parent) : ListPage(std::move(context), parent)
{
    OrganizeState &state = m_context.state;
    auto *model = new FlatListModel([&state]() -> const GridList & { return state.gedcoms(); },
                                    {QStringLiteral("File"), QStringLiteral("Path"), QStringLiteral("Num"),
                                     QStringLiteral("ID"), QStringLiteral("PageNum"), QStringLiteral("NeedToAutoOrg"),
                                     QStringLiteral("DefaultID"), QStringLiteral("CONC"), QStringLiteral("DataProblems"),
                                     QStringLiteral("GedcomProblems")},
                                    this);
    model->setEditableColumns({GedcomColumn::ID, GedcomColumn::CONC});
    model->setBoldTest([&state](int row, int column) { return column == GedcomColumn::ID && state.IsGedcomIdBold(row); });
    // One handler serves both editable columns: whatever is not ID is taken as CONC. A third
    // editable column would need its own branch here.
    model->setEditHandler([this](int row, int column, const QString &text) {
        return editTaken(column == GedcomColumn::ID ? m_context.state.SetGedcomID(row, text)
                                                    : m_context.state.SetGedcomCONC(row, text));
    });
    // The filter is asked for to leave out hidden rows, but it also turns header sorting on, so
    // sorting can be switched off only after this call.
    m_view->setListModel(model, true);
    setCheckOperation([&state](int row, bool checked) { return state.SetGedcomChecked(row, checked); });
    m_view->setSortingEnabled(false); // the order is the reading order
    // The bookkeeping columns stay in the list but out of sight.
    for (int column : {GedcomColumn::PageNum, GedcomColumn::NeedToAutoOrg, GedcomColumn::DefaultID,
                       GedcomColumn::DataProblems, GedcomColumn::GedcomProblems})
        m_view->setColumnHidden(column, true);
    m_view->setColumnWidth(GedcomColumn::File, 180);
    m_view->setColumnWidth(GedcomColumn::Path, 260);
    m_view->setColumnWidth(GedcomColumn::Num, 50);
    m_view->setColumnWidth(GedcomColumn::ID, 90);

    // Adding needs no focused row, so this button is enabled at once and updateButtons() does not
    // touch it.
    addButton(PageCaption::Add, [this] { addWithDialog(); })->setEnabled(true);
    addButton(PageCaption::Remove, [this] { remove(); });
    addButtonSpacing();
    addButton(PageCaption::MoveUp, [this] { move(-1); });
    addButton(PageCaption::MoveDown, [this] { move(+1); });
    addButtonSpacing();
    addButton(PageCaption::Select, [this] { toggleFocused(); });
    addEditButton(PageCaption::EditId, GedcomColumn::ID);
    addEditButton(EditConcCaption, GedcomColumn::CONC);
    buttonColumn()->addStretch(1);

    connect(m_view, &GridView::spacePressed, this, [this] { toggleFocused(); });
    connect(m_view, &GridView::editKeyPressed, this, [this] { m_view->editFocused(GedcomColumn::ID); });
    // The section name is built from the Num cell: a row whose Num is 3 opens "HEAD!3".
    connect(m_view, &GridView::rowDoubleClicked, this, [this](int row) {
        m_context.host.showSection(QStringLiteral("HEAD!") + m_context.state.gedcoms().cell(row, GedcomColumn::Num));
    });
    connect(m_view, &GridView::rowDropped, this,
            [this](int from, int to) { rowMoved(m_context.state.MoveGedcom(from, to), to); });
}

void GedcomsPage::addWithDialog()
{
    const QStringList paths = m_context.host.dialogs().openFiles(
        QStringLiteral("Add Gedcom(s)"), QStringLiteral("Gedcom Files (*.ged)|*.ged|All Files (*.*)|*.*"),
        m_context.host.dialogFolder());
    // An empty list means that no file was chosen, and the state is left alone.
    if (!paths.isEmpty())
        addFiles(paths, false);
}

void GedcomsPage::addFiles(const QStringList &paths, bool dropped)
{
    // The count taken before the call shows whether anything was added, since the call returns
    // just the refused files. With 4 rows and three files of which one is refused, the count
    // becomes 6 and row 5 is focused; the refused file is then named in a warning.
    const int before = m_context.state.gedcoms().count();
    const QStringList refused =
        m_context.state.AddGedcomFiles(paths, dropped ? OrganizeState::AddedBy::Drop : OrganizeState::AddedBy::AddButton);
    edited();
    if (m_context.state.gedcoms().count() > before)
        m_view->focusRow(m_context.state.gedcoms().count() - 1);
    if (!refused.isEmpty())
        warn({OrganizeMessages::FilesAlreadyIncluded(refused)});
}

void GedcomsPage::remove()
{
    const int row = m_view->focusedRow();
    // The row to focus is chosen before the removal, the next visible one first and otherwise the
    // previous one. Its index is used unchanged afterwards, so this relies on RemoveGedcom()
    // leaving the other rows at their positions.
    const int next = visibleNeighbour(row, +1) >= 0 ? visibleNeighbour(row, +1) : visibleNeighbour(row, -1);
    if (!m_context.state.RemoveGedcom(row))
        return;
    edited();
    if (next >= 0)
        m_view->focusRow(next);
    else
        updateButtons();
}

int GedcomsPage::visibleNeighbour(int row, int step) const
{
    const GridList &rows = m_context.state.gedcoms();
    if (!rows.isValid(row))
        return -1;
    // Walks until a visible row is found or the index leaves the list at either end. If row 1 is
    // hidden, the neighbour of row 0 with step +1 is row 2.
    for (int other = row + step; rows.isValid(other); other += step) {
        if (!rows[other].hidden)
            return other;
    }
    return -1;
}

void GedcomsPage::move(int step)
{
    const int row = m_view->focusedRow();
    const int to = visibleNeighbour(row, step);
    // Without a visible neighbour the state is not asked at all, and rowMoved() ignores the -1.
    // Otherwise one press passes over hidden rows, so the move is seen on the screen.
    rowMoved(to >= 0 && m_context.state.MoveGedcom(row, to), to);
}

void GedcomsPage::updateButtons()
{
    const int row = m_view->focusedRow();
    const bool focused = row >= 0;
    button(PageCaption::Remove)->setEnabled(focused);
    // Asks the same question as move(), so a button is enabled just when there is a visible row to
    // move to.
    button(PageCaption::MoveUp)->setEnabled(focused && visibleNeighbour(row, -1) >= 0);
    button(PageCaption::MoveDown)->setEnabled(focused && visibleNeighbour(row, +1) >= 0);
    for (const QString &caption : {PageCaption::Select, PageCaption::EditId, EditConcCaption})
        button(caption)->setEnabled(focused);
}

} // namespace telvor::gui
