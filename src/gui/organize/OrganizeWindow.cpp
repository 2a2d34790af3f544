/*
 * Builds a window of five tabs over a shared state and keeps its pages and buttons in step with
 * it. The pages share one context whose callback runs edited(), which refreshes them and the Apply
 * and Cancel buttons; changes from outside take the same path through stateChanged(). Apply, OK,
 * Cancel and file drops first ask the host whether a run is busy, and leave the state alone if so.
 * Show, hide and activation events serve to keep the window's placement and to switch the Cut and
 * Copy actions.
 */
#include "OrganizeWindow.h"

#include "FamiliesPage.h"
#include "GedcomsPage.h"
#include "GridView.h"
#include "NumberingPage.h"
#include "OrganizeWindowHost.h"
#include "TextsPage.h"
#include "organize/OrganizeState.h"
#include "shell/DroppedFiles.h"
#include "shell/UserSettings.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace telvor::gui {

namespace {

// A dropped name is taken up to this many characters.
constexpr int MaxDroppedNameLength = 255;

} // namespace

OrganizeWindow::OrganizeWindow(OrganizeState &state, OrganizeWindowHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window), m_state(state), m_host(host), m_pages(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("Organize"));
    setObjectName(QStringLiteral("organizeWindow"));
    // The callback must not fire while the pages are being built: edited() uses all the page
    // pointers and the buttons, which are only assigned further down.
    const OrganizeContext context{state, host, [this] { edited(); }};
    m_gedcoms = new GedcomsPage(context, m_pages);
    m_families = new FamiliesPage(context, m_pages);
    m_numbering = new NumberingPage(context, m_pages);
    m_tags = new TextsPage(TextsPage::Kind::Tags, context, m_pages);
    m_report = new TextsPage(TextsPage::Kind::Report, context, m_pages);
    // The tab order must match the Page enum, since showPage() passes its value straight on as a
    // tab index. The saved placement stores that index too.
    m_pages->addTab(m_gedcoms, QStringLiteral("GEDCOMs"));
    m_pages->addTab(m_families, QStringLiteral("Families"));
    m_pages->addTab(m_numbering, QStringLiteral("Numbering"));
    m_pages->addTab(m_tags, QStringLiteral("Tags"));
    m_pages->addTab(m_report, QStringLiteral("Report"));

    auto *save = new QPushButton(QStringLiteral("&Save..."), this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_apply = new QPushButton(QStringLiteral("A&pply"), this);
    auto *help = new QPushButton(QStringLiteral("Help"), this);
    connect(save, &QPushButton::clicked, this, [this] { m_host.saveOrganizeAs(); });
    connect(m_ok, &QPushButton::clicked, this, &OrganizeWindow::ok);
    connect(m_cancel, &QPushButton::clicked, this, &OrganizeWindow::cancel);
    connect(m_apply, &QPushButton::clicked, this, &OrganizeWindow::apply);
    connect(help, &QPushButton::clicked, this, [this] { m_host.showHelp(QStringLiteral("RefOrganizeWindow")); });
    auto *helpKey = new QAction(this);
    helpKey->setShortcut(QKeySequence::HelpContents);
    // Window-wide, so the help key works whichever child has the focus.
    helpKey->setShortcutContext(Qt::WindowShortcut);
    connect(helpKey, &QAction::triggered, help, &QPushButton::click);
    addAction(helpKey);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addStretch(1);
    for (QPushButton *button : {m_ok, m_cancel, m_apply, help})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    // A page's grid takes the keys as soon as the page shows.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        // The Numbering page is not a ListPage, so the cast gives null and the focus is left alone
        // there.
        if (auto *page = qobject_cast<ListPage *>(m_pages->widget(index)))
            page->view()->setFocus();
    });
    for (ListPage *page : listPages()) {
        connect(page->view(), &GridView::editStarted, this, [this] { setClipboardEnabled(true); });
        // Whether the window is active is asked when the editor closes: if another window has
        // become active by then, Cut and Copy stay enabled for it.
        connect(page->view(), &GridView::editEnded, this, [this] { setClipboardEnabled(!isActiveWindow()); });
    }

    setAcceptDrops(true);
    setFamiliesAddEnabled(false);
    resize(760, 520);
    updateApplyButtons();
}

// Numbering has no list and is left out, so edited() has to refresh it separately.
QList<ListPage *> OrganizeWindow::listPages() const { return {m_gedcoms, m_families, m_tags, m_report}; }

void OrganizeWindow::showPage(Page page)
{
    m_pages->setCurrentIndex(page);
    show();
    raise();
    activateWindow();
}

int OrganizeWindow::currentPage() const { return m_pages->currentIndex(); }

void OrganizeWindow::edited()
{
    // Refreshes the list pages whichever one was edited, because the state sends no notifications
    // of its own.
    for (ListPage *page : listPages())
        page->refresh();
    m_numbering->refresh();
    updateApplyButtons();
}

void OrganizeWindow::stateChanged() { edited(); }

void OrganizeWindow::updateApplyButtons()
{
    m_apply->setEnabled(m_state.applyEnabled());
    m_cancel->setEnabled(m_state.applyEnabled());
}

void OrganizeWindow::setFamiliesAddEnabled(bool enabled) { m_families->setAddEnabled(enabled); }

void OrganizeWindow::apply()
{
    if (m_host.refusedWhileBusy())
        return;
    m_host.applyOrganize();
    // The processing run may have changed the lists as well as the pending state, so the pages are
    // refreshed along with the buttons.
    stateChanged();
}

void OrganizeWindow::ok()
{
    if (m_host.refusedWhileBusy())
        return;
    // Hidden before the run starts, which also saves the placement through hideEvent(). With
    // nothing to apply, OK just closes; while a run is busy, the window stays open.
    hide();
    if (m_state.applyEnabled())
        apply();
}

void OrganizeWindow::cancel()
{
    if (m_host.refusedWhileBusy())
        return;
    // Undoes the edits but leaves the window open; the refresh that follows shows the restored
    // lists and turns the buttons off if nothing is pending.
    m_state.Cancel();
    stateChanged();
}

void OrganizeWindow::keepPlacementIn(UserSettings &settings)
{
    // Only the address is kept, so the settings must outlive the last savePlacement(). Until this
    // is set, nothing is saved.
    m_settings = &settings;
    const UserSettings::OrganizePlacement placement = settings.organizePlacement();
    // Starts from the current geometry so that a missing size or position keeps its present value.
    QRect rect = geometry();
    if (placement.size)
        rect.setSize(*placement.size);
    if (placement.position)
        rect.moveTopLeft(*placement.position);
    // Without a screen the rectangle serves as its own bounds.
    if (placement.size || placement.position)
        setGeometry(FittedToDesktop(rect, screen() ? screen()->availableGeometry() : rect));
    // A minimized state is not restored: the window would not appear when the user asks for it.
    if (placement.state == 2)
        setWindowState(Qt::WindowMaximized);
    // The stored index is checked against the tabs present: with five tabs, 5 is ignored and the
    // current page stays.
    if (placement.page && *placement.page >= 0 && *placement.page < m_pages->count())
        m_pages->setCurrentIndex(*placement.page);
}

void OrganizeWindow::savePlacement()
{
    if (!m_settings || !m_shown)
        return;
    // 0 is normal, 1 minimized, 2 maximized. The geometry is passed on only for 0, since in the
    // other states it is not the size and position of the normal window.
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    m_settings->saveOrganizePlacement(state == 0 ? std::optional<QRect>(geometry()) : std::nullopt, state,
                                      m_pages->currentIndex());
}

void OrganizeWindow::showEvent(QShowEvent *event)
{
    m_shown = true;
    QWidget::showEvent(event);
}

void OrganizeWindow::hideEvent(QHideEvent *event)
{
    // Minimizing hides the window too (a spontaneous hide); only closing keeps the placement.
    if (!event->spontaneous())
        savePlacement();
    QWidget::hideEvent(event);
}

void OrganizeWindow::addDroppedFiles(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names.append(path.left(MaxDroppedNameLength));
    m_gedcoms->addFiles(names, true);
}

// Stores the pointers without touching their enabled state, which next changes with an activation
// or an editor opening or closing. Either may be null; setClipboardEnabled() skips those.
void OrganizeWindow::setClipboardActions(QAction *cut, QAction *copy)
{
    m_cut = cut;
    m_copy = copy;
}

void OrganizeWindow::setClipboardEnabled(bool enabled)
{
    for (QAction *action : {m_cut, m_copy}) {
        if (action)
            action->setEnabled(enabled);
    }
}

void OrganizeWindow::changeEvent(QEvent *event)
{
    // Sent both when the window gains and when it loses activation, so one handler turns Cut and
    // Copy off on entering and on again on leaving.
    if (event->type() == QEvent::ActivationChange) {
        const bool active = isActiveWindow();
        setClipboardEnabled(!active);
        if (active && m_pages->currentWidget() == m_gedcoms)
            m_gedcoms->view()->setFocus();
    }
    QWidget::changeEvent(event);
}

void OrganizeWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers a drop only if the drag was accepted here. Any URL is enough at this point;
    // dropEvent() settles whether there are files to take.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void OrganizeWindow::dropEvent(QDropEvent *event)
{
    const QStringList files = DroppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    // Accepted before the host is asked, so a drop during a busy run counts as received although
    // its files are not added.
    event->acceptProposedAction();
    if (!m_host.refusedWhileBusy())
        addDroppedFiles(files);
}

} // namespace telvor::gui
