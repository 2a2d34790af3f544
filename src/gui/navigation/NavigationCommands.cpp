/*
 * Connects the Back, Forward, Top and Bottom actions and their menus to a report view and a
 * NavigationHistory. A followed link goes into the history through recordJump; goBack and
 * goForward take an entry out of it and show its section. The history knows nothing of the view,
 * so the section on screen is passed to it on each query. Changes to the history end in
 * updateStates, which sets the actions from the report and the lists.
 */
#include "NavigationCommands.h"

#include "CommandAction.h"
#include "organize/OrganizeState.h"
#include "report/ReportView.h"
#include "report/SectionList.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QWidget>

namespace telvor::gui {

NavigationCommands::NavigationCommands(ReportView &view, QWidget *owner)
    : QObject(owner), m_view(view), m_caption([](const QString &id) { return id; }),
      m_back(makeCommandAction(owner, "back", "Back", "Go to Previous Location", QKeySequence(Qt::ALT | Qt::Key_Left))),
      m_forward(makeCommandAction(owner, "forward", "Forward", "Go to Next Location", QKeySequence(Qt::ALT | Qt::Key_Right))),
      m_top(makeCommandAction(owner, "topOfFile", "Top of File", "Go to the top of the report",
                       QKeySequence(Qt::CTRL | Qt::Key_Home))),
      m_bottom(makeCommandAction(owner, "bottomOfFile", "Bottom of File", "Go to the bottom of the report",
                          QKeySequence(Qt::CTRL | Qt::Key_End))),
      m_backMenu(new QMenu(owner)), m_forwardMenu(new QMenu(owner))
{
    m_back->setIcon(owner->style()->standardIcon(QStyle::SP_ArrowBack));
    m_forward->setIcon(owner->style()->standardIcon(QStyle::SP_ArrowForward));
    m_back->setMenu(m_backMenu);
    m_forward->setMenu(m_forwardMenu);
    m_backMenu->setObjectName(QStringLiteral("backMenu"));
    m_forwardMenu->setObjectName(QStringLiteral("forwardMenu"));
    // The lambda drops the bool that triggered() carries. Connected directly, false would become
    // index 0 instead of the default −1, and Back would take the newest entry rather than the one
    // before it.
    connect(m_back, &QAction::triggered, this, [this] { goBack(); });
    connect(m_forward, &QAction::triggered, this, [this] { goForward(); });
    connect(m_top, &QAction::triggered, this, [this] { m_view.ShowSection(QStringLiteral("H")); });
    connect(m_bottom, &QAction::triggered, this, [this] { m_view.ShowSection(QStringLiteral("B")); });
    // Filled at the moment of opening, since the visible back entries depend on the section shown
    // just then.
    connect(m_backMenu, &QMenu::aboutToShow, this, &NavigationCommands::fillBackMenu);
    connect(m_forwardMenu, &QMenu::aboutToShow, this, &NavigationCommands::fillForwardMenu);
    connect(&m_view, &ReportView::linkFollowed, this, &NavigationCommands::recordJump);
    updateStates();
}

// Falls back to the topmost section when the view has no current one; the result can still be
// empty.
QString NavigationCommands::shownSection() const
{
    const QString current = m_view.currentSection();
    return current.isEmpty() ? m_view.topSection() : current;
}

void NavigationCommands::recordJump(const QString &from, const QString &to)
{
    m_history.recordJump(from, to, m_caption);
    updateStates();
    Q_EMIT historyChanged();
}

void NavigationCommands::goBack(int index)
{
    // With nothing to go back to, defaultBack gives −1, the history answers with an empty id, and
    // neither the view nor the lists change.
    if (index < 0)
        index = m_history.defaultBack(shownSection());
    const QString id = m_history.goBack(index);
    if (id.isEmpty())
        return;
    // The view moves first because updateStates asks it for the shown section; the other way
    // round, Back would be judged by the section just left.
    m_view.ShowSection(id);
    updateStates();
    Q_EMIT historyChanged();
}

void NavigationCommands::goForward(int index)
{
    if (index < 0)
        index = m_history.defaultForward();
    const QString id = m_history.goForward(index);
    if (id.isEmpty())
        return;
    m_view.ShowSection(id);
    updateStates();
    Q_EMIT historyChanged();
}

void NavigationCommands::fillBackMenu()
{
    fillMenu(m_backMenu, m_history.back(), m_history.visibleBack(shownSection()), [this](int index) { goBack(index); });
}

void NavigationCommands::fillForwardMenu()
{
    fillMenu(m_forwardMenu, m_history.forward(), m_history.visibleForward(), [this](int index) { goForward(index); });
}

// `visible` holds indexes into `entries`, while n counts the menu rows and picks the accelerator.
// With the newest back entry hidden, visible is {1, 2, …}: the first row gets "1" but leads to
// entry 1, not 0.
void NavigationCommands::fillMenu(QMenu *menu, const QList<HistoryEntry> &entries, const QList<int> &visible,
                                  const std::function<void(int index)> &go)
{
    menu->clear();
    for (int n = 0; n < visible.size(); ++n) {
        const HistoryEntry &entry = entries[visible[n]];
        QAction *item = menu->addAction(AcceleratedCaption(entry.caption, n));
        item->setEnabled(entry.enabled);
        const int index = visible[n];
        // Both are captured by value because the item is triggered long after this call has
        // returned.
        connect(item, &QAction::triggered, this, [go, index] { go(index); });
    }
}

void NavigationCommands::reportBuilt()
{
    ReportSource *source = m_view.source();
    // Without a source every entry is disabled; none is removed, so a later report can enable them
    // again.
    m_history.updateAvailability(
        [source](const QString &id) { return source && source->sections().contains(id); });
    updateStates();
}

void NavigationCommands::updateStates()
{
    const bool hasReport = m_view.source() && !m_view.source()->sections().isEmpty();
    m_back->setEnabled(hasReport && m_history.canGoBack(shownSection()));
    m_forward->setEnabled(hasReport && m_history.canGoForward());
    m_top->setEnabled(hasReport);
    m_bottom->setEnabled(hasReport);
}

void NavigationCommands::saveTo(OrganizeState &state) const
{
    state.setBackForwardHistory(SavedEntries(m_history.back()), SavedEntries(m_history.forward()));
}

// Restored entries start out enabled, as that flag is not saved; reportBuilt() then checks them
// against the report.
void NavigationCommands::restoreFrom(const OrganizeState &state)
{
    m_history.restore(RestoredEntries(state.backHistory()), RestoredEntries(state.forwardHistory()));
    updateStates();
}

} // namespace telvor::gui
