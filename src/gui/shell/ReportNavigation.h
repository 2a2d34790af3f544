#pragma once

#include "navigation/NavigationHistory.h"

#include <QObject>
#include <QString>

class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;

namespace telvor {
class Model;
class OrganizeState;
class TextSource;
} // namespace telvor

namespace telvor::gui {

class ContentsTreeView;
class FindCommands;
class NavigationCommands;
class ReportView;
class UserSettings;

// What the navigation needs of the window it serves.
class NavigationHost {
public:
    virtual ~NavigationHost() = default;
    // The busy test: true (after telling the user) while a run is busy.
    virtual bool refusedBecauseBusy() = 0;
    // Offers to save organize changes; false when the user cancelled.
    virtual bool offerToSaveOrganize() = 0;
    virtual OrganizeState &organizeState() = 0;
    virtual Model &reportModel() = 0;
    virtual const TextSource &reportTexts() = 0;
    // Runs the processing once at the pending level.
    virtual void runReportProcessing() = 0;
    // The organize state's Families list was edited for Add Family Of: show it for Apply or Cancel.
    virtual void showFamiliesForApply() = 0;
    // Instant Organize has rebuilt the report; the organize file (when one is open) keeps the
    // instant organize history and nothing else of the pending edits.
    virtual void instantOrganized() = 0;
    // A message box; the window's own title unless one is given.
    virtual void inform(const QString &text, const QString &title = QString()) = 0;
    virtual void setStatus(const QString &text) = 0;
    // A command of the window by object name (for the report's context menu), or null.
    virtual QAction *windowAction(const QString &name) const = 0;
};

// Moving around the report and acting on what is shown: the contents tree beside or above the
// report, links with Back and Forward and their histories, Top and Bottom, Find, Instant Organize
// with its history, Add Family Of, and the report's context menu. The window calls reportShown()
// when a report appears and reportCleared() before it is rebuilt.
//
// Ownership: the navigation refers to the host and the view, which outlive it; its actions, menus,
// tree and dialogs are children of the window.
class ReportNavigation : public QObject {
    Q_OBJECT
public:
    ReportNavigation(NavigationHost &host, ReportView &view, QMainWindow &window);
    ~ReportNavigation() override;

    void reportShown();
    void reportCleared();
    // The histories travel with the organize state: into it before saving, out of it after loading.
    void saveHistories();
    void restoreHistories();
    void updateCommandStates();
    // The user's settings of the navigation: where the tree sits and its size, the find dialog's
    // place and the find history. Restoring also makes the tiling commands keep the tree's sizes
    // there; the settings must outlive the navigation.
    void restoreUserSettings(UserSettings &settings);
    void saveUserSettings(UserSettings &settings) const;

    // Menus for the window's menu bar and toolbar.
    QMenu *instantOrgHistoryMenu() const { return m_instantMenu; }
    QMenu *reportContextMenu();

    // The commands.
    void InstantOrganizeActionExecute();
    void AddFamilyofActionExecute();
    void FindinTreeviewClick();
    void tile(bool leftAndRight);

    // The id and caption Instant Organize and Add Family Of act on.
    const QString &selectedId() const { return m_selectedId; }
    const QString &selectedCaption() const { return m_selectedCaption; }
    void setSelected(const QString &id);

    NavigationCommands &navigation() { return *m_navigation; }
    FindCommands &find() { return *m_find; }
    ContentsTreeView &tree() { return *m_tree; }
    QDockWidget &treeDock() { return *m_dock; }
    const InstantOrganizeHistory &instantHistory() const { return m_instantHistory; }
    QAction *action(const QString &name) const;

private:
    QString locationCaption(const QString &sectionId) const;
    QString personCaption(const QString &id) const;
    // The section the item at the report's caret belongs to, or its link target.
    QString idAtCaret(bool linkTarget) const;
    void UpdateInstantOrgHistory();
    void runInstantOrganize(const QString &id);
    bool treeOnTop() const;
    void placeTree(bool onTop, int size);

    NavigationHost &m_host;
    ReportView &m_view;
    QMainWindow &m_window;
    NavigationCommands *m_navigation;
    FindCommands *m_find;
    ContentsTreeView *m_tree;
    QDockWidget *m_dock;
    QMenu *m_instantMenu;
    QMenu *m_contextMenu = nullptr;
    UserSettings *m_settings = nullptr;
    InstantOrganizeHistory m_instantHistory;
    QString m_selectedId;
    QString m_selectedCaption;
};

} // namespace telvor::gui
