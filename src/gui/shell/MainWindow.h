#pragma once

#include "ReportNavigation.h"
#include "UserDialogs.h"
#include "UserSettings.h"
#include "organize/OrganizeWindowHost.h"
#include "organize/OrganizeState.h"
#include "organize/SettingsStore.h"
#include "process/ModelPersonNames.h"
#include "process/OrganizeGedcomRows.h"
#include "process/OrganizeReportSteps.h"
#include "process/ProcessingDriver.h"
#include "reading/ProgressGauge.h"
#include "texts/CustomTextTable.h"
#include "texts/PendingLevel.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QTimer;

namespace telvor::gui {

class AssembledReport;
class MemoryGauges;
class OrganizeWindow;
class ReportView;
class StillProcessingWindow;

// The main window: the user's entry to everything. Opening files (dialogs, recent files, the
// command line, drag and drop), the file commands, the toolbar's organize commands, the busy state
// with Stop, the caption, which commands are available when, and closing with its questions. Every
// change ends in one cycle: the organize state changes, the pending level is raised and the load
// driver runs once, on this thread, letting window events through at its milestones.
//
// Ownership: the window owns the keyed texts, the organize state, the driver with its model, the
// report's output and the view. Questions go through a UserDialogs the window is given (owned by
// the caller, who keeps it alive as long as the window), or standard dialogs when none is given.
class MainWindow : public QMainWindow, private DriverHost, private ProgressDisplay, private NavigationHost,
                   private OrganizeWindowHost {
    Q_OBJECT
public:
    explicit MainWindow(UserDialogs *dialogs = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The first activation: with no arguments New runs, otherwise the arguments up to the first
    // empty one are opened.
    void start(const QStringList &arguments);

    // Opening files, with or without "Add"; false when the user stopped it.
    bool OpenFiles(const QStringList &names, bool add);
    bool ProcessTelvorFile(const QString &fileName);
    // Asks to save pending changes; false means the user cancelled.
    bool SavePrevOrganizeFile();
    void UpdateWindowCaption();
    void UpdateCommandStates();

    // The commands, as the menus and toolbar run them.
    void newReport();
    void openWithDialog();
    void addGedcomsWithDialog();
    void closeReport();
    void reload();
    void save();
    void saveAs();
    void stop();
    void toggleEveryoneElse();
    void toggleRelatedThroughMarriage();
    void setOrdering(int ordering);
    void toggleAllTags();
    // Shows the Organize window on the page it last showed.
    void showOrganize();

    // State for the tests and the benchmarks.
    bool isBusy() const { return m_busy; }
    const QString &organizeFile() const { return m_organizeFile; }
    OrganizeState &organize() { return m_state; }
    ProcessingDriver &driver() { return m_driver; }
    AssembledReport &report() { return *m_report; }
    ReportView *reportView() const { return m_view; }
    ReportNavigation &navigation() const { return *m_navigation; }
    StillProcessingWindow *stillProcessingWindow() const { return m_stillProcessing; }
    UserSettings &userSettings() { return m_settings; }
    const QStringList &recentFiles() const { return m_recentFiles; }
    OrganizeWindow *organizeWindow() const { return m_organizeWindow; }
    // How many processing runs have started since the window was made.
    int processingRuns() const { return m_processingRuns; }
    QString statusText() const;
    QString overwriteText() const;
    MemoryGauges &memoryGauges() const { return *m_memoryGauges; }
    bool hasReport() const;
    QAction *action(const QString &name) const;
    // Called at every milestone of a run, after pending events have run (tests stop or close here).
    void setMilestoneHook(std::function<void()> hook) { m_milestoneHook = std::move(hook); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool event(QEvent *event) override;

private:
    // DriverHost
    QString locateMissingFile(const QString &question, const QString &file) override;
    QString openDialogFolder() const override { return m_openSaveDir; }
    void showMessage(const QString &text) override;
    void addRecentFiles(const QStringList &paths) override;
    void stopAcknowledged(const QString &progressText) override;
    void setStopEnabled(bool enabled) override;
    // ProgressDisplay
    void showProgress(int percent, const QString &text) override;
    void showStatus(const QString &text) override;
    void processEvents() override;
    // OrganizeWindowHost
    void applyOrganize() override;
    // The busy test: true (after showing the Still Processing window) while a run is busy.
    bool refusedWhileBusy() override;
    void showSection(const QString &sectionId) override;
    bool reportHasSection(const QString &sectionId) const override;
    void saveOrganizeAs() override { saveAs(); }
    void activateMainWindow() override { activateWindow(); }
    QString dialogFolder() const override { return m_openSaveDir; }
    void showHelp(const QString &topic) override { Q_UNUSED(topic); }
    UserDialogs &dialogs() override { return *m_dialogs; }

    // NavigationHost
    bool refusedBecauseBusy() override { return refusedWhileBusy(); }
    bool offerToSaveOrganize() override { return SavePrevOrganizeFile(); }
    OrganizeState &organizeState() override { return m_state; }
    Model &reportModel() override;
    const TextSource &reportTexts() override;
    void runReportProcessing() override { runProcessing(); }
    void showFamiliesForApply() override;
    void instantOrganized() override;
    void inform(const QString &text, const QString &title) override { m_dialogs->information(text, title); }
    void setStatus(const QString &text) override { setStatusText(text); }
    QAction *windowAction(const QString &name) const override { return action(name); }

    void createActions();
    void createMenusAndToolbar();
    void createStatusBar();
    QAction *makeAction(const QString &name, const QString &text, const QString &tip, void (MainWindow::*slot)(),
                        const QKeySequence &shortcut = {});
    void runProcessing();
    void ScreenCursorToDefault();
    void AddToRecentFiles(const QString &path);
    void updateRecentFileMenu();
    void setStatusText(const QString &text);
    void showReadyTexts();
    void writeOrganizeLogHeader(const QString &fileName);
    void writeOrganizeLogFooter();
    void reportShown();
    void restoreUserSettings();
    void saveUserSettings();
    void setOpenSaveDir(const QString &folder);

    std::unique_ptr<UserDialogs> m_ownDialogs;
    UserDialogs *m_dialogs;

    CustomTextTable m_table;
    PendingLevel m_pending;
    OrganizeState m_state;
    OrganizeGedcomRows m_rows;
    std::unique_ptr<AssembledReport> m_report;
    OrganizeReportSteps m_steps;
    ProcessingDriver m_driver;
    ModelPersonNames m_names;
    TElIniFile m_organizeStore;
    UserSettings m_settings;

    ReportView *m_view = nullptr;
    ReportNavigation *m_navigation = nullptr;
    StillProcessingWindow *m_stillProcessing = nullptr;
    OrganizeWindow *m_organizeWindow = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_overwriteLabel = nullptr;
    QProgressBar *m_progress = nullptr;
    MemoryGauges *m_memoryGauges = nullptr;
    QMenu *m_recentMenu = nullptr;
    QTimer *m_idleTimer = nullptr;

    QString m_organizeFile;
    QString m_openSaveDir;
    QStringList m_recentFiles;
    bool m_busy = false;
    int m_processingRuns = 0;
    bool m_allTags = true;
    bool m_started = false;
    std::function<void()> m_milestoneHook;
};

} // namespace telvor::gui
