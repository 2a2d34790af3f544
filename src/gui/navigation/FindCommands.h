#pragma once

#include "finder/SectionSearch.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace telvor::gui {

class FindDialog;
class ReportView;

// Up to ten search strings, newest first, without duplicates that differ only in case.
void UpdateFindHistoryList(QStringList &history, const QString &text);

// Find, Find Next and Find Prev over a report view. A search first looks in the sections the view
// holds, from the caret; then it goes on through the rest of the report section by section,
// writing each into a find buffer without drawing, so the whole report is searched. The section
// of a match is shown with the match selected. A source that can writes the sections on threads of
// their own while the window thread lets window events through; Stop (or closing the dialog) ends
// the search. Nothing may rebuild the report meanwhile: the window refuses processing while
// isSearching().
//
// Ownership: the commands refer to the view, which must outlive them; their actions, menu and
// dialog are children of `owner`.
class FindCommands : public QObject {
    Q_OBJECT
public:
    FindCommands(ReportView &view, QWidget *owner);

    // Messages to the user ("not found", "interrupted", with their box title); the status line; what a section is called
    // in the progress text; and what runs after each section (window events, tests).
    void setInform(std::function<void(const QString &text, const QString &title)> inform) { m_inform = std::move(inform); }
    void setStatus(std::function<void(const QString &text)> status) { m_status = std::move(status); }
    void setCaptionFunction(std::function<QString(const QString &sectionId)> caption) { m_caption = std::move(caption); }
    void setSectionHook(std::function<void()> hook) { m_sectionHook = std::move(hook); }

    QAction *findAction() const { return m_find; }
    QAction *findNextAction() const { return m_findNext; }
    QAction *findPrevAction() const { return m_findPrev; }
    QMenu *historyMenu() const { return m_historyMenu; }
    FindDialog *dialog() const { return m_dialog; }

    // Opens the dialog with the selected text (its first line) as the search string.
    void FindActionExecute();
    // Runs a search for the dialog's string in the given direction (the dialog's own when unset).
    void FindDialogFind();
    void findNext(bool down);
    // Searches for a string with options, as the dialog does (for the program and its tests).
    bool find(const QString &text, const FindOptions &options);

    bool isSearching() const { return m_searching; }
    void requestStop() { m_stopRequested = true; }
    const QStringList &history() const { return m_history; }
    void setHistory(const QStringList &history);
    void updateStates();

Q_SIGNALS:
    void searchingChanged(bool searching);

private:
    bool findOnScreen(const QString &text, const FindOptions &options);
    bool selectInSection(int position, const QString &text, const FindOptions &options);
    void UpdateFindHistoryMenus();

    ReportView &m_view;
    FindDialog *m_dialog;
    QAction *m_find;
    QAction *m_findNext;
    QAction *m_findPrev;
    QMenu *m_historyMenu;
    QStringList m_history;
    std::function<void(const QString &, const QString &)> m_inform;
    std::function<void(const QString &)> m_status;
    std::function<QString(const QString &)> m_caption;
    std::function<void()> m_sectionHook;
    bool m_searching = false;
    bool m_stopRequested = false;
};

} // namespace telvor::gui
