#pragma once

#include <QWidget>

class QAction;
class QPushButton;
class QTabWidget;

namespace telvor {
class OrganizeState;
}

namespace telvor::gui {

class FamiliesPage;
class GedcomsPage;
class ListPage;
class NumberingPage;
class OrganizeWindowHost;
class TextsPage;
class UserSettings;

// The Organize window: the live organize state on five pages ("GEDCOMs", "Families",
// "Numbering", "Tags", "Report") with "&Save...", "OK", "Cancel", "A&pply" and "Help" under them.
// It edits the state itself, never a copy: every edit enables Apply and Cancel and raises the
// pending level; Apply runs the main window's processing cycle once; Cancel restores the snapshot
// of the last Apply or open. It is created once, after the main window, and shown and hidden.
//
// Ownership: the state and the host (the main window) outlive the window; the main window owns it
// as a child window.
class OrganizeWindow final : public QWidget {
    Q_OBJECT
public:
    enum Page { GedcomsPageIndex, FamiliesPageIndex, NumberingPageIndex, TagsPageIndex, ReportPageIndex };

    OrganizeWindow(OrganizeState &state, OrganizeWindowHost &host, QWidget *parent = nullptr);

    // Shows the window (raised and active) on a page.
    void showPage(Page page);
    int currentPage() const;

    // The state was changed from outside (a processing run, an open, New, a toolbar command): every
    // page and the Apply and Cancel buttons follow it.
    void stateChanged();
    // The families "&Add..." works while a report is shown.
    void setFamiliesAddEnabled(bool enabled);
    // The main window's Cut and Copy, which are off while this window is active and no editor is open.
    void setClipboardActions(QAction *cut, QAction *copy);

    // Takes the placement and page kept for the user, and keeps them there whenever the window
    // closes (it is only hidden) and at exit.
    void keepPlacementIn(UserSettings &settings);
    void savePlacement();

    void apply();
    void ok();
    void cancel();
    // Files dropped onto the window join the GEDCOM list.
    void addDroppedFiles(const QStringList &paths);

    GedcomsPage *gedcomsPage() const { return m_gedcoms; }
    FamiliesPage *familiesPage() const { return m_families; }
    NumberingPage *numberingPage() const { return m_numbering; }
    TextsPage *tagsPage() const { return m_tags; }
    TextsPage *reportPage() const { return m_report; }
    QTabWidget *pages() const { return m_pages; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *okButton() const { return m_ok; }

protected:
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // An edit on a page: the lists and the buttons follow the state.
    void edited();
    void updateApplyButtons();
    void setClipboardEnabled(bool enabled);
    QList<ListPage *> listPages() const;

    OrganizeState &m_state;
    OrganizeWindowHost &m_host;
    QTabWidget *m_pages;
    GedcomsPage *m_gedcoms;
    FamiliesPage *m_families;
    NumberingPage *m_numbering;
    TextsPage *m_tags;
    TextsPage *m_report;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_apply;
    QAction *m_cut = nullptr;
    QAction *m_copy = nullptr;
    UserSettings *m_settings = nullptr;
    // A window never shown has no placement of its own to keep.
    bool m_shown = false;
};

} // namespace telvor::gui
