#include "FamiliesPage.h"

#include "GridView.h"
#include "OrganizeListModel.h"
#include "OrganizeWindowHost.h"
#include "organize/OrganizeState.h"
#include "shell/UserDialogs.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace telvor::gui {

namespace {

const QString AddCaption = QStringLiteral("&Add...");
const QString RemoveCaption = QStringLiteral("Remov&e");
const QString MoveUpCaption = QStringLiteral("Move &Up");
const QString MoveDownCaption = QStringLiteral("Move &Down");
const QString SelectCaption = QStringLiteral("Se&lect");
const QString EditIdCaption = QStringLiteral("Edit &ID");

} // namespace

FamiliesPage::FamiliesPage(OrganizeContext context, QWidget *parent) : ListPage(std::move(context), parent)
{
    OrganizeState &state = m_context.state;
    auto *model = new FlatListModel([&state]() -> const GridList & { return state.families(); },
                                    {QStringLiteral("Family of"), QStringLiteral("GEDCOM"), QStringLiteral("Num"),
                                     QStringLiteral("ID"), QStringLiteral("IndiID"), QStringLiteral("DefaultID")},
                                    this);
    model->setEditableColumns({FamilyColumn::ID});
    model->setBoldTest([&state](int row, int column) { return column == FamilyColumn::ID && state.IsFamilyIdBold(row); });
    model->setCheckHandler([this](int row, bool checked) {
        if (!m_context.state.SetFamilyChecked(row, checked))
            return false;
        edited();
        m_view->focusRow(row);
        return true;
    });
    model->setEditHandler([this](int row, int, const QString &text) {
        const EditResult result = m_context.state.SetFamilyID(row, text);
        if (result.changed)
            edited();
        warn(result.warnings);
        return result.changed;
    });
    m_view->setListModel(model, false);
    m_view->setColumnHidden(FamilyColumn::DefaultID, true);
    m_view->setColumnWidth(FamilyColumn::FamilyOf, 260);
    m_view->setColumnWidth(FamilyColumn::Gedcom, 90);
    m_view->setColumnWidth(FamilyColumn::Num, 50);
    m_view->setColumnWidth(FamilyColumn::ID, 90);

    addButton(AddCaption, [this] { addFromReport(); });
    addButton(RemoveCaption, [this] { remove(); });
    addButtonSpacing();
    addButton(MoveUpCaption, [this] { move(-1); });
    addButton(MoveDownCaption, [this] { move(+1); });
    addButtonSpacing();
    addButton(SelectCaption, [this] { toggleFocused(false); });
    addEditButton(EditIdCaption, FamilyColumn::ID);
    buttonColumn()->addStretch(1);

    connect(m_view, &GridView::spacePressed, this, [this] { toggleFocused(true); });
    connect(m_view, &GridView::editKeyPressed, this, [this] { m_view->editFocused(FamilyColumn::ID); });
    connect(m_view, &GridView::rowDoubleClicked, this, &FamiliesPage::showSectionOf);
    connect(m_view, &GridView::rowDropped, this, [this](int from, int to) {
        if (!m_context.state.MoveFamily(from, to))
            return;
        edited();
        m_view->focusRow(to);
    });
}

void FamiliesPage::setAddEnabled(bool enabled) { button(AddCaption)->setEnabled(enabled); }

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
    const QString refusal = m_context.state.DeleteFromOrganizeFamiliesList(row);
    if (!refusal.isEmpty()) {
        warn({refusal});
        return;
    }
    edited();
    m_view->focusRow(row);
}

void FamiliesPage::move(int step)
{
    const int row = m_view->focusedRow();
    if (!m_context.state.MoveFamily(row, row + step))
        return;
    edited();
    m_view->focusRow(row + step);
}

void FamiliesPage::toggleFocused(bool fromSpaceKey)
{
    const int row = m_view->focusedRow();
    const GridList &rows = m_context.state.families();
    if (!rows.isValid(row) || (fromSpaceKey && !rows[row].isCheckable()))
        return;
    if (m_context.state.SetFamilyChecked(row, !rows[row].checked))
        edited();
    m_view->focusRow(row);
}

void FamiliesPage::showSectionOf(int row)
{
    const OrganizeState &state = m_context.state;
    const QString key = state.FamilyIndiID(row);
    QString section;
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
    button(RemoveCaption)->setEnabled(row >= 0);
    button(MoveUpCaption)->setEnabled(familyRow && row > 0);
    button(MoveDownCaption)->setEnabled(familyRow && state.isFamilyRow(row + 1));
    button(SelectCaption)->setEnabled(row >= 0);
    button(EditIdCaption)->setEnabled(row >= 0);
}

} // namespace telvor::gui
