/*
 * Ties the report's text, the contents tree and the commands that move between them or organize by
 * person into one set of states. The tree's selection or the item at the caret becomes the
 * selected id, and its caption decides what the person commands say and whether they are enabled.
 * Instant Organize changes the organize state, has the host process the report and then records
 * the person in a history kept in that same state. A new report has to be announced with
 * reportShown, which gives the tree its outline and checks the history against the model.
 */
#include "ReportNavigation.h"

#include "finder/LocationCaption.h"
#include "navigation/CommandAction.h"
#include "navigation/FindCommands.h"
#include "navigation/FindDialog.h"
#include "navigation/NavigationCommands.h"
#include "organize/OrganizeState.h"
#include "process/InstantOrganize.h"
#include "report/LocationList.h"
#include "report/ReportFormats.h"
#include "report/ReportOutline.h"
#include "report/ReportOutput.h"
#include "report/ReportTextEdit.h"
#include "report/ReportView.h"
#include "report/SectionLabels.h"
#include "report/SectionList.h"
#include "texts/TextSource.h"
#include "tree/ContentsTreeView.h"
#include "UserSettings.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>

namespace telvor::gui {

namespace {

// The tree's width at the left when none was saved: one at start-up, another when a tiling command
// moves it there.
constexpr int TreeWidth = 268;
constexpr int TilingTreeWidth = 200;
constexpr int TreeHeight = 120;
constexpr int TreeMinimum = 100;

// The outline of a source without one: labels of such a report name only fixed sections.
const ReportOutline &noOutline()
{
    // Static, so the returned reference stays valid after the call.
    static const ReportOutline empty;
    return empty;
}

// The GEDCOM row a person key comes from ("2@I15@" → row 1), or −1.
int inputRowOfKey(QStringView key)
{
    // Inputs are numbered from 1 and rows from 0. A key without "@", with nothing before it or
    // with something other than a number there gives −1, and so does input 0.
    const qsizetype at = key.indexOf(u'@');
    bool ok = false;
    const int input = at > 0 ? key.first(at).toInt(&ok) : 0;
    return ok ? input - 1 : -1;
}

} // namespace

// The host, view and window are held by reference and have to outlive this object. The host is
// already asked for its texts in here, so they must exist before the navigation is made.
ReportNavigation::ReportNavigation(NavigationHost &host, ReportView &view, QMainWindow &window)
    : QObject(&window), m_host(host), m_view(view), m_window(window),
      m_navigation(new NavigationCommands(view, &window)), m_find(new FindCommands(view, &window)),
      m_tree(new ContentsTreeView), m_dock(new QDockWidget(QStringLiteral("Contents"), &window)),
      m_instantMenu(new QMenu(QStringLiteral("Instant Org &History"), &window))
{
    const auto caption = [this](const QString &id) { return locationCaption(id); };
    m_navigation->setCaptionFunction(caption);
    m_find->setCaptionFunction(caption);
    m_find->setInform([this](const QString &text, const QString &title) { m_host.inform(text, title); });
    m_find->setStatus([this](const QString &text) { m_host.setStatus(text); });
    const TextSource &texts = m_host.reportTexts();
    // The texts are captured by reference and asked whenever the tree calls this function, not
    // once now; the host's object has to stay in place as long as the tree may ask.
    m_tree->contents().setShowCounts([&texts] { return texts.isCustomTextPrinted(QStringLiteral("~XTVCOU")); });

    // The tree is a pane of the window, not a floating tool: it only changes sides.
    m_dock->setObjectName(QStringLiteral("contentsDock"));
    m_dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // Without features the dock would still draw a title bar; the empty widget takes its place.
    m_dock->setTitleBarWidget(new QWidget(m_dock));
    m_dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::TopDockWidgetArea);
    m_tree->setMinimumSize(TreeMinimum, TreeMinimum);
    m_dock->setWidget(m_tree);
    window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    window.resizeDocks({m_dock}, {TreeWidth}, Qt::Horizontal);

    // Choosing a section moves the report to it, while merely selecting one changes only what the
    // person commands act on.
    connect(m_tree, &ContentsTreeView::sectionChosen, this, [this](const QString &id) { m_view.ShowSection(id); });
    connect(m_tree, &ContentsTreeView::selectedSectionChanged, this, &ReportNavigation::setSelected);

    QAction *instant = makeCommandAction(&window, "instantOrganize", "&Instant Organize", "Instant Organize");
    instant->setIcon(window.style()->standardIcon(QStyle::SP_FileDialogListView));
    auto *instantDrop = new QMenu(&window);
    instantDrop->setObjectName(QStringLiteral("instantOrganizeDropDown"));
    instant->setMenu(instantDrop);
    connect(instant, &QAction::triggered, this, &ReportNavigation::InstantOrganizeActionExecute);
    // Filled on each opening, so it follows the history as it is then. The actions belong to
    // m_instantMenu, so clearing the drop-down takes them out without deleting them.
    connect(instantDrop, &QMenu::aboutToShow, this, [this, instantDrop] {
        instantDrop->clear();
        instantDrop->addActions(m_instantMenu->actions());
    });
    m_instantMenu->setObjectName(QStringLiteral("instantOrgHistoryMenu"));
    m_instantMenu->setEnabled(false);
    connect(makeCommandAction(&window, "addFamilyOf", "&Add Family of", "Add Family of"), &QAction::triggered, this,
            &ReportNavigation::AddFamilyofActionExecute);
    connect(makeCommandAction(&window, "findInTreeView", "Find in &TreeView", "Align Treeview to Totalis Report"),
            &QAction::triggered, this, &ReportNavigation::FindinTreeviewClick);
    connect(makeCommandAction(&window, "tileTopBottom", "Tile To&p and Bottom", "Put the contents above the report"),
            &QAction::triggered, this, [this] { tile(false); });
    connect(makeCommandAction(&window, "tileLeftRight", "&Tile Left and Right", "Put the contents beside the report"),
            &QAction::triggered, this, [this] { tile(true); });

    // The tree's own menu: the person commands and help on the tree.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu shows the window's shared actions, whose texts and states depend on the selection,
    // so they are brought up to date before it opens.
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        updateCommandStates();
        QMenu menu;
        menu.addAction(action(QStringLiteral("instantOrganize")));
        menu.addAction(action(QStringLiteral("addFamilyOf")));
        if (QAction *help = m_host.windowAction(QStringLiteral("help")))
            menu.addAction(help);
        // A scroll area reports the menu position in its viewport's coordinates, so the viewport
        // has to do the mapping.
        menu.exec(m_tree->viewport()->mapToGlobal(at));
    });
    ReportTextEdit *edit = m_view.textEdit();
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this,
            [this, edit](const QPoint &at) { reportContextMenu()->exec(edit->viewport()->mapToGlobal(at)); });
    connect(m_navigation, &NavigationCommands::historyChanged, this, &ReportNavigation::saveHistories);
    // Looks up by name the actions made above, so it can run only after all of them exist.
    updateCommandStates();
}

// The tree belongs to the dock and can outlive this object, while its outline and label function
// refer to the report and the model; they are let go here.
ReportNavigation::~ReportNavigation() { m_tree->contents().clear(); }

// Null when the window has no action of that name. updateCommandStates uses several results
// unchecked, so the names there and in the constructor have to stay the same.
QAction *ReportNavigation::action(const QString &name) const { return m_window.findChild<QAction *>(name); }

// ---- Captions ------------------------------------------------------------------------------------------

QString ReportNavigation::locationCaption(const QString &sectionId) const
{
    const ReportSource *source = m_view.source();
    const ReportOutline *outline = source ? source->outline() : nullptr;
    // The labels are built anew for each caption, so they follow the outline of whatever source
    // the view has now.
    const SectionLabels labels(m_host.reportModel(), m_host.reportTexts(), outline ? *outline : noOutline());
    return LocationCaption(labels, m_host.reportModel(), m_host.reportTexts(), sectionId);
}

QString ReportNavigation::personCaption(const QString &id) const
{
    return PersonCaption(m_host.reportModel(), m_host.reportTexts(), id);
}

void ReportNavigation::setSelected(const QString &id)
{
    // The same id keeps its caption without asking the model again. That is why reportCleared
    // empties the id: the same person selected in the next report then gets a caption from the new
    // model.
    if (id == m_selectedId)
        return;
    // The id is kept even when its caption comes out empty; it is the empty caption that tells the
    // commands no person is selected.
    m_selectedId = id;
    m_selectedCaption = personCaption(id);
}

QString ReportNavigation::idAtCaret(bool linkTarget) const
{
    // This cursor is a copy, so moving it leaves the user's caret and selection alone.
    QTextCursor caret = m_view.textEdit()->textCursor();
    caret.clearSelection();
    // The character after the caret is the item it stands in, unless the caret ends a paragraph.
    if (!caret.atBlockEnd())
        caret.movePosition(QTextCursor::NextCharacter);
    // The character's format carries the number of a location record. Text whose number has no
    // record gives an empty id.
    const int tag = ReportFormats::tagOf(caret.charFormat());
    const TLocJump *record = m_view.output().locations().record(tag);
    if (!record)
        return {};
    // In a link the two uses differ: the person commands want the place it leads to, Find in
    // TreeView the place where the link itself stands.
    return linkTarget && !record->JumpID.isEmpty() ? record->JumpID : record->LocID;
}

// ---- The report appears and goes ------------------------------------------------------------------------

void ReportNavigation::reportShown()
{
    const ReportSource *source = m_view.source();
    const ReportOutline *outline = source ? source->outline() : nullptr;
    if (outline) {
        Model &model = m_host.reportModel();
        const TextSource &texts = m_host.reportTexts();
        // The tree keeps the outline's pointer in this function and works out labels through it
        // later, so the outline has to live until the tree is cleared or given another one.
        m_tree->contents().setOutline(outline, [&model, &texts, outline](const QString &id) {
            return SectionLabels(model, texts, *outline).SectionLabel(id);
        });
    } else {
        m_tree->contents().clear();
    }
    m_navigation->reportBuilt();
    // The history comes before the states, because updateCommandStates takes the first enabled
    // entry when no person is selected.
    UpdateInstantOrgHistory();
    updateCommandStates();
}

void ReportNavigation::reportCleared()
{
    m_tree->contents().clear();
    m_selectedId.clear();
    m_selectedCaption.clear();
}

void ReportNavigation::saveHistories()
{
    OrganizeState &state = m_host.organizeState();
    m_navigation->saveTo(state);
    state.setInstantOrgHistory(SavedEntries(m_instantHistory.entries()));
}

void ReportNavigation::restoreHistories()
{
    const OrganizeState &state = m_host.organizeState();
    m_navigation->restoreFrom(state);
    // The entries are checked against the model when the report is shown.
    m_instantHistory.restore(RestoredEntries(state.instantOrgHistory()));
}

// ---- Command states ------------------------------------------------------------------------------------

void ReportNavigation::updateCommandStates()
{
    // The caret decides only while the text has the focus; otherwise the selection made in the
    // tree stands. In a link, the person it leads to is selected.
    if (m_view.textEdit()->hasFocus() && m_view.source())
        setSelected(idAtCaret(true));
    // Should the tree report this selection back, setSelected finds the id unchanged and returns,
    // so the two do not chase each other.
    m_tree->setSelectedSection(m_selectedId);
    m_tree->contents().setPointSize(m_view.formats().text(TextStyle::Normal + 1).font().pointSize());

    const bool hasReport = m_view.source() && !m_view.source()->sections().isEmpty();
    QString instantCaption = m_selectedCaption;
    // With no person selected the hint names the first enabled history entry.
    // InstantOrganizeActionExecute makes the same choice, and the two loops have to stay alike, or
    // the hint would name someone other than the person organized.
    if (instantCaption.isEmpty()) {
        for (const HistoryEntry &entry : m_instantHistory.entries()) {
            if (entry.enabled) {
                instantCaption = entry.caption;
                break;
            }
        }
    }
    QAction *instant = action(QStringLiteral("instantOrganize"));
    const QString instantHint =
        instantCaption.isEmpty() ? QStringLiteral("Instant Organize") : QStringLiteral("Instant Organize: ") + instantCaption;
    instant->setStatusTip(instantHint);
    instant->setToolTip(instantHint);
    instant->setEnabled(!instantCaption.isEmpty());
    QAction *addFamily = action(QStringLiteral("addFamilyOf"));
    const QString addHint = QStringLiteral("Add Family of: ") + m_selectedCaption;
    addFamily->setStatusTip(addHint);
    addFamily->setToolTip(addHint);
    addFamily->setText(m_selectedCaption.isEmpty() ? QStringLiteral("&Add Family of") : QStringLiteral("&Add Family of: ") + m_selectedCaption);
    // The action's text names only a selected person; an entry taken from the history appears in
    // the hint alone.
    instant->setText(m_selectedCaption.isEmpty() ? QStringLiteral("&Instant Organize")
                                                 : QStringLiteral("&Instant Organize: ") + m_selectedCaption);
    // Unlike Instant Organize, this command has no history to fall back on and needs a selected
    // person.
    addFamily->setEnabled(!m_selectedCaption.isEmpty());
    action(QStringLiteral("findInTreeView"))->setEnabled(hasReport && m_tree->contents().itemCount() > 0);
    // The dock may stand only at the left or the top, so one of the two tiling commands is enabled
    // at a time.
    const bool atLeft = m_window.dockWidgetArea(m_dock) == Qt::LeftDockWidgetArea;
    action(QStringLiteral("tileTopBottom"))->setEnabled(atLeft);
    action(QStringLiteral("tileLeftRight"))->setEnabled(!atLeft);
    m_navigation->updateStates();
    m_find->updateStates();
}

QMenu *ReportNavigation::reportContextMenu()
{
    updateCommandStates();
    if (!m_contextMenu) {
        m_contextMenu = new QMenu(&m_window);
        m_contextMenu->setObjectName(QStringLiteral("reportContextMenu"));
    }
    // One menu is reused and refilled at each call. The commands belong to the window, so clearing
    // removes them from the menu but keeps them alive for the other menus.
    m_contextMenu->clear();
    const auto add = [this](std::initializer_list<const char *> names) {
        for (const char *name : names) {
            // A name the window has no action for is left out.
            if (QAction *act = action(QString::fromLatin1(name)))
                m_contextMenu->addAction(act);
        }
        m_contextMenu->addSeparator();
    };
    add({"back", "forward"});
    add({"instantOrganize", "addFamilyOf", "findInTreeView"});
    add({"undo", "redo", "cut", "copy", "paste", "selectAll"});
    add({"find", "findNext", "findPrev", "allTags"});
    add({"help"});
    return m_contextMenu;
}

// ---- Instant Organize and Add Family Of -----------------------------------------------------------------

void ReportNavigation::UpdateInstantOrgHistory()
{
    const OrganizeState &state = m_host.organizeState();
    m_instantHistory.refresh([this](const QString &id) { return personCaption(id); },
                             [&state](const QString &id) {
                                 // An entry's id is one letter followed by person keys separated
                                 // by the character 0x1C. "I2@I15@" gives the key "2@I15@" and so
                                 // row 1; with several keys, one from a checked GEDCOM is enough.
                                 const QStringList keys = QString(id.mid(1)).split(QChar(0x1C));
                                 for (const QString &key : keys) {
                                     if (state.IsGedcomChecked(inputRowOfKey(key)))
                                         return true;
                                 }
                                 return false;
                             });
    m_instantMenu->clear();
    // Counts only the entries shown, so the numbers run on without gaps: with the first of three
    // disabled, the other two become 1 and 2.
    int number = 1;
    for (const HistoryEntry &entry : m_instantHistory.entries()) {
        if (!entry.enabled)
            continue;
        QAction *item = m_instantMenu->addAction(u'&' + QString::number(number++) + u' ' + entry.caption);
        if (entry.caption == personCaption(entry.id))
            item->setStatusTip(QStringLiteral("File has: ") + entry.caption);
        // The handler keeps its own copy of the id, because running it reorders the history and
        // refills this menu.
        const QString id = entry.id;
        connect(item, &QAction::triggered, this, [this, id] {
            if (m_host.refusedBecauseBusy() || !m_host.offerToSaveOrganize())
                return;
            runInstantOrganize(id);
        });
    }
    m_instantMenu->setEnabled(!m_instantMenu->isEmpty());
}

void ReportNavigation::InstantOrganizeActionExecute()
{
    // The busy test comes first, so the user is not asked about saving during a run. The offer to
    // save comes before anything changes the organize state, and cancelling it leaves that state
    // as it was.
    if (m_host.refusedBecauseBusy() || !m_host.offerToSaveOrganize())
        return;
    // A selected id without a caption does not name a person, so it is passed over in favour of
    // the history.
    QString id = m_selectedCaption.isEmpty() ? QString() : m_selectedId;
    if (id.isEmpty()) {
        for (const HistoryEntry &entry : m_instantHistory.entries()) {
            if (entry.enabled) {
                id = entry.id;
                break;
            }
        }
    }
    if (!id.isEmpty())
        runInstantOrganize(id);
}

void ReportNavigation::runInstantOrganize(const QString &locationId)
{
    QString id = locationId;
    // A family section's id names its person as an entry does.
    if (id.startsWith(u'T'))
        id[0] = u'I';
    OrganizeState &state = m_host.organizeState();
    Model &model = m_host.reportModel();
    // Taken before the run, from the model the id was chosen in; processing may change the model
    // and the selection.
    const QString caption = personCaption(id);
    state.SetFamilyChecked(state.relatedThroughMarriageRow(), false);
    state.SetFamilyChecked(state.everyoneElseRow(), false);
    state.SetWithinFamilies(NumberingSettings::Ordering::UpToAncestors);
    // When the person is not found, no processing runs and the history stays as it is.
    if (!InstantOrganize(state, model, id)) {
        m_host.inform(CouldNotFindPersonText());
        return;
    }
    m_host.runReportProcessing();
    // Recorded after the run, so that the refresh checks the entry against the resulting model and
    // the rows now checked. The history is then saved into the organize state before the host is
    // told that all is done.
    m_instantHistory.putFirst(caption, id);
    UpdateInstantOrgHistory();
    saveHistories();
    m_host.instantOrganized();
}

void ReportNavigation::AddFamilyofActionExecute()
{
    // No offer to save here: the family is only added to the organize state and shown for the user
    // to apply, and no processing is started.
    if (m_host.refusedBecauseBusy() || m_selectedCaption.isEmpty())
        return;
    AddFamilyOf(m_host.organizeState(), m_host.reportModel(), m_selectedId);
    m_host.showFamiliesForApply();
}

// ---- The tree ------------------------------------------------------------------------------------------

void ReportNavigation::FindinTreeviewClick()
{
    const ReportSource *source = m_view.source();
    if (!source)
        return;
    // The item's own place is wanted, not a link's target. Where the caret stands on text without
    // a location, the view's top section serves instead.
    QString section = idAtCaret(false);
    if (section.isEmpty())
        section = m_view.topSection();
    const int position = source->sections().SectionIndexOf(section);
    m_dock->show();
    m_tree->focusPosition(position);
}

bool ReportNavigation::treeOnTop() const { return m_window.dockWidgetArea(m_dock) == Qt::TopDockWidgetArea; }

void ReportNavigation::placeTree(bool onTop, int size)
{
    // Docked anew only when the side changes. Removing a dock hides it, hence the show after
    // adding it again.
    if (treeOnTop() != onTop) {
        m_window.removeDockWidget(m_dock);
        m_window.addDockWidget(onTop ? Qt::TopDockWidgetArea : Qt::LeftDockWidgetArea, m_dock);
        m_dock->show();
    }
    // Only the size across the docked side is set, the height at the top and the width at the
    // left. A saved size of 40 is raised to the minimum of 100.
    m_window.resizeDocks({m_dock}, {std::max(size, TreeMinimum)}, onTop ? Qt::Vertical : Qt::Horizontal);
    // The sizes hold at once, not only after the next pass of the window's events.
    if (QLayout *layout = m_window.layout())
        layout->activate();
}

void ReportNavigation::tile(bool leftAndRight)
{
    // Nothing to do when the tree is already there: tile(true) with the tree at the left compares
    // false with true and returns.
    if (treeOnTop() != leftAndRight)
        return;
    // The size the tree leaves behind is the one it gets when it comes back to this side.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Painting is held back so the halfway layout does not show. Both this and the wait cursor are
    // undone below, so no return may come in between.
    m_window.setUpdatesEnabled(false);
    int size = leftAndRight ? TilingTreeWidth : TreeHeight;
    // Until restoreUserSettings has run there are no settings, and the fixed sizes above are used.
    // The old side's size has to be read before placeTree, after which the dock has its new shape.
    if (m_settings) {
        if (leftAndRight) {
            m_settings->saveTreeHeight(m_dock->height());
            size = m_settings->treeWidth(TilingTreeWidth);
        } else {
            m_settings->saveTreeWidth(m_dock->width());
            size = m_settings->treeHeight();
        }
    }
    placeTree(!leftAndRight, size);
    m_window.setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    updateCommandStates();
}

// ---- The user's settings -------------------------------------------------------------------------------

void ReportNavigation::restoreUserSettings(UserSettings &settings)
{
    // The address is kept for tile, which saves and reads sizes through it, so the settings have
    // to outlive their use there.
    m_settings = &settings;
    const bool onTop = settings.treeOnTop();
    placeTree(onTop, onTop ? settings.treeHeight() : settings.treeWidth(TreeWidth));
    m_find->setHistory(settings.findHistory());
    const QPoint at = settings.findPosition();
    // The position (-1, -1) stands for none saved; the dialog is then left where it would open by
    // itself.
    if (at != QPoint(-1, -1))
        m_find->dialog()->move(at);
    updateCommandStates();
}

void ReportNavigation::saveUserSettings(UserSettings &settings) const
{
    const bool onTop = treeOnTop();
    settings.saveTreeOnTop(onTop);
    // Only the size for the present side is saved, since the dock's other dimension comes from the
    // window's layout. The size for the other side was saved by tile when the tree left it.
    if (onTop)
        settings.saveTreeHeight(m_dock->height());
    else
        settings.saveTreeWidth(m_dock->width());
    // A dialog never shown nor placed has no place of its own to keep.
    const QWidget *dialog = m_find->dialog();
    if (dialog->testAttribute(Qt::WA_Moved) || dialog->testAttribute(Qt::WA_WState_ExplicitShowHide))
        settings.saveFindPosition(dialog->pos());
    settings.saveFindHistory(m_find->history());
}

} // namespace telvor::gui
