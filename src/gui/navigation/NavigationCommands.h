#pragma once

#include "NavigationHistory.h"

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace telvor {
class OrganizeState;
}

namespace telvor::gui {

class ReportView;

// Back, Forward, Top of File and Bottom of File over a report view, with the drop-down menus of
// the two histories. Every link the view follows is recorded; Back and Forward show the section of
// the entry taken.
//
// Ownership: the commands refer to the view, which must outlive them; their actions and menus are
// children of `owner`.
class NavigationCommands : public QObject {
    Q_OBJECT
public:
    NavigationCommands(ReportView &view, QWidget *owner);

    // What an entry is called (the location caption of its section).
    void setCaptionFunction(NavigationHistory::CaptionFunction caption) { m_caption = std::move(caption); }

    QAction *backAction() const { return m_back; }
    QAction *forwardAction() const { return m_forward; }
    QAction *topAction() const { return m_top; }
    QAction *bottomAction() const { return m_bottom; }
    QMenu *backMenu() const { return m_backMenu; }
    QMenu *forwardMenu() const { return m_forwardMenu; }
    NavigationHistory &history() { return m_history; }

    void recordJump(const QString &from, const QString &to);
    // index −1: the entry the button takes.
    void goBack(int index = -1);
    void goForward(int index = -1);
    // After a report is built: entries of vanished sections are disabled.
    void reportBuilt();
    void updateStates();

    // The histories travel with the organize state, which the organize file saves.
    void saveTo(OrganizeState &state) const;
    void restoreFrom(const OrganizeState &state);

Q_SIGNALS:
    void historyChanged();

private:
    void fillBackMenu();
    void fillForwardMenu();
    void fillMenu(QMenu *menu, const QList<HistoryEntry> &entries, const QList<int> &visible,
                  const std::function<void(int index)> &go);
    QString shownSection() const;

    ReportView &m_view;
    NavigationHistory m_history;
    NavigationHistory::CaptionFunction m_caption;
    QAction *m_back;
    QAction *m_forward;
    QAction *m_top;
    QAction *m_bottom;
    QMenu *m_backMenu;
    QMenu *m_forwardMenu;
};

} // namespace telvor::gui
