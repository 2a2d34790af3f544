/*
 * Builds one list page in two variants, chosen by Kind: a flat list of tags or a grouped list of
 * custom texts. The model reads its rows from OrganizeState through a callback, and edits, check
 * marks and the filter boxes write to that same state, so the page keeps no copy of the texts. The
 * commands act on the focused row, and updateButtons() decides which of them apply to it.
 */
#include "TextsPage.h"

#include "GridView.h"
#include "OrganizeListModel.h"
#include "organize/OrganizeState.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace telvor::gui {

namespace {

// Constants rather than literals because updateButtons() finds a button again by the caption it
// was added under.
const QString EditTextCaption = QStringLiteral("&Edit Text");
const QString UseDefaultCaption = QStringLiteral("Use &Default");
const QString MergeFromCaption = QStringLiteral("&Merge from...");
const QString MergeIntoCaption = QStringLiteral("Merge in&to...");

} // namespace

TextsPage::TextsPage(Kind kind, OrganizeContext context, QWidget *parent)
    : ListPage(std::move(context), parent), m_kind(kind)
{
    // Taken from m_context because the parameter has already been moved into the base class. The
    // lambdas that capture it refer to the state object itself, so they stay valid after the
    // constructor returns.
    OrganizeState &state = m_context.state;
    OrganizeListModel *model = nullptr;
    if (kind == Kind::Tags) {
        // The written return type matters: without it the lambda would return the list by value
        // and copy it on each call.
        model = new FlatListModel([&state]() -> const GridList & { return state.tags(); },
                                  {QStringLiteral("Tag"), QStringLiteral("Text"), QStringLiteral("Records"),
                                   QStringLiteral("Pointers"), QStringLiteral("Data"), QStringLiteral("Total")},
                                  this);
        // False tells the caller that the state refused the text; edited() then does not run.
        model->setEditHandler([this](int row, int, const QString &text) {
            if (!m_context.state.SetTagText(row, text))
                return false;
            edited();
            return true;
        });
    } else {
        model = new GroupedListModel([&state]() -> const GridList & { return state.customTexts(); },
                                     {QStringLiteral("Item"), QStringLiteral("Display As"), QStringLiteral("Tag")}, this);
        model->setEditHandler([this](int row, int, const QString &text) {
            if (!m_context.state.SetCustomTextText(row, text))
                return false;
            edited();
            return true;
        });
    }
    model->setEditableColumns({textColumn()});
    m_view->setListModel(model, kind == Kind::Tags);
    setCheckOperation([&state, kind](int row, bool checked) {
        return kind == Kind::Tags ? state.SetTagChecked(row, checked) : state.SetCustomTextChecked(row, checked);
    });
    if (kind == Kind::Tags) {
        m_view->setColumnWidth(TagColumn::Tag, 150);
        m_view->setColumnWidth(TagColumn::Text, 220);
        for (int column : {TagColumn::Records, TagColumn::Pointers, TagColumn::Data})
            m_view->setColumnWidth(column, 70);
    } else {
        m_view->setRootIsDecorated(true);
        m_view->setColumnWidth(CustomTextColumn::Item, 280);
        m_view->setColumnWidth(CustomTextColumn::DisplayAs, 260);
        // Comes after setListModel(), since only rows already in the view can be expanded.
        m_view->expandAll();
    }

    // On the Report page both box pointers stay null, which is what refresh() tests.
    if (kind == Kind::Tags) {
        m_showUsed = new QCheckBox(QStringLiteral("Show &Used"), this);
        m_showUnused = new QCheckBox(QStringLiteral("Show U&nused"), this);
        buttonColumn()->addWidget(m_showUsed);
        buttonColumn()->addWidget(m_showUnused);
        // Uses clicked rather than toggled: setChecked() in refresh() does not emit clicked, so
        // showing the state in the boxes does not write it back and start another round.
        connect(m_showUsed, &QCheckBox::clicked, this, [this](bool on) {
            m_context.state.SetShowUsed(on);
            m_context.changed();
        });
        connect(m_showUnused, &QCheckBox::clicked, this, [this](bool on) {
            m_context.state.SetShowUnused(on);
            m_context.changed();
        });
        addButtonSpacing();
    }
    addButton(PageCaption::Select, [this] { toggleFocused(); });
    addEditButton(EditTextCaption, textColumn());
    addButton(UseDefaultCaption, [this] { useDefault(); });
    m_defaultText = new QLineEdit(this);
    m_defaultText->setReadOnly(true);
    m_defaultText->setEnabled(false);
    m_defaultText->setToolTip(QStringLiteral("The default text"));
    buttonColumn()->addWidget(m_defaultText);
    addButtonSpacing();
    // Merging texts between files is not available yet: the buttons show where it will be.
    addButton(MergeFromCaption, [] {});
    addButton(MergeIntoCaption, [] {});
    buttonColumn()->addStretch(1);

    connect(m_view, &GridView::spacePressed, this, [this] { toggleFocused(); });
    connect(m_view, &GridView::editKeyPressed, this, [this] { m_view->editFocused(textColumn()); });
    // Has to follow the creation of the boxes and buttons, which refresh() and updateButtons()
    // expect to find.
    refresh();
}

int TextsPage::textColumn() const { return m_kind == Kind::Tags ? int(TagColumn::Text) : int(CustomTextColumn::DisplayAs); }

const GridList &TextsPage::rows() const
{
    return m_kind == Kind::Tags ? m_context.state.tags() : m_context.state.customTexts();
}

// The range check comes first, so an invalid row such as -1 is never used as an index.
bool TextsPage::isEntry(int row) const { return rows().isValid(row) && !IsGroupRow(rows()[row]); }

QString TextsPage::defaultText(int row) const
{
    return m_kind == Kind::Tags ? m_context.state.TagDefaultText(row) : m_context.state.CustomTextDefaultText(row);
}

void TextsPage::refresh()
{
    if (m_showUsed) {
        m_showUsed->setChecked(m_context.state.showUsed());
        m_showUnused->setChecked(m_context.state.showUnused());
    }
    // Counted before the base class refreshes, for the comparison below: going from 0 rows to 5
    // expands the list, while 5 to 5 does not call expandAll().
    const int before = m_view->model() ? m_view->model()->rowCount() : 0;
    ListPage::refresh();
    // A rebuilt Report list starts expanded again.
    if (m_kind == Kind::Report && m_view->model()->rowCount() != before)
        m_view->expandAll();
}

// The state reports whether it took the default; only then does the page count as edited.
void TextsPage::useDefault()
{
    const int row = m_view->focusedRow();
    const bool taken = m_kind == Kind::Tags ? m_context.state.UseDefaultTagText(row)
                                            : m_context.state.UseDefaultCustomText(row);
    if (taken)
        edited();
}

void TextsPage::updateButtons()
{
    const int row = m_view->focusedRow();
    const bool entry = isEntry(row);
    // Testing entry first keeps group rows and a missing focus away from the cell and default
    // lookups. With the text "Born" and the default "Birth" this is true; once both are "Birth",
    // Use Default is disabled but the field still shows the default.
    const bool differs = entry && rows().cell(row, textColumn()) != defaultText(row);
    // Asks for a checkable row, not an entry, so a group row with a check box can be toggled too.
    button(PageCaption::Select)->setEnabled(rows().isValid(row) && rows()[row].isCheckable());
    // The Tags list is flat, so a focused row is enough there; the Report list also has group
    // rows, which are ruled out.
    button(EditTextCaption)->setEnabled(m_kind == Kind::Tags ? row >= 0 : entry);
    button(UseDefaultCaption)->setEnabled(differs);
    m_defaultText->setEnabled(differs);
    m_defaultText->setText(entry ? defaultText(row) : QString());
}

} // namespace telvor::gui
