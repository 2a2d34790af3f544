/*
 * Ties the program together: menu commands, dropped files and start arguments become changes to
 * the organize state, followed by a run of the processing driver. A command first asks
 * refusedWhileBusy, then changes the state, sets a pending level and calls runProcessing. During
 * the run the driver calls back for progress, status, events and missing files, and the report
 * calls the functions installed in the constructor, which empty the view and later fill it again.
 * User input still arrives during a run, so m_busy guards the commands. Whatever can be clicked is
 * worked out again by an idle timer, and actions are found by their object names.
 */
#include "MainWindow.h"

#include "DroppedFiles.h"
#include "MemoryGauges.h"
#include "PieGauge.h"
#include "Version.h"
#include "dialogs/StillProcessingWindow.h"
#include "navigation/FindCommands.h"
#include "organize/OrganizeWindow.h"
#include "report/AssembledReport.h"
#include "report/ReportStyles.h"
#include "report/ReportTextEdit.h"
#include "report/ReportView.h"
#include "texts/TextUtils.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace telvor::gui {

namespace {

// updateRecentFileMenu has 15 accelerator characters, so a larger number here needs a longer
// string there; a sixteenth entry would get no key.
constexpr int MaxRecentFiles = 15;

// A filter is a row of pairs, a label and then its patterns, parted by bars; several patterns in
// one pair are parted by semicolons.
const QString OpenFilter = QStringLiteral(
    "Telvor/GEDCOM Files (*.tlv,*.ged)|*.tlv;*.ged|Telvor Files (*.tlv)|*.tlv|GEDCOM Files (*.ged)|*.ged|All Files (*.*)|*.*");
const QString AddFilter = QStringLiteral("GEDCOM Files (*.ged)|*.ged|All Files (*.*)|*.*|");
const QString SaveFilter = QStringLiteral("Telvor Files (*.tlv)|*.tlv");
const QString LocateFilter = QStringLiteral("Gedcom Files (*.ged)|*.ged|All Files (*.*)|*.*");

// Fills the table and hands it back, so that the constructor can do this inside its initializer
// list, before m_state is built on the table. It needs m_table to be constructed ahead of m_state.
CustomTextTable &built(CustomTextTable &table)
{
    table.rebuild();
    return table;
}

QString fileNameOf(const QString &path) { return QFileInfo(path).fileName(); }

// Surrounding double quotes go; the name is made absolute (kept as given when that fails).
QString cleanedName(QString name)
{
    // For a quoted a.ged, 7 characters long, mid(1, 5) leaves a.ged. The size test keeps out a
    // name that is one lone quote, which both starts and ends with it: that goes to the second
    // branch and becomes empty.
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2);
    else if (name.startsWith(u'"'))
        name = name.mid(1);
    // OpenFiles compares the result with the cleaned paths of the files loaded, so both sides must
    // have gone through cleanPath, which takes out ".." steps and doubled slashes.
    const QString absolute = QFileInfo(name).absoluteFilePath();
    return absolute.isEmpty() ? name : QDir::cleanPath(absolute);
}

// The extension must be passed in upper case and without the dot. The suffix is what follows the
// last dot, so tree.old.Ged matches GED.
bool hasExtension(const QString &name, QStringView extension)
{
    return QFileInfo(name).suffix().toUpper() == extension;
}

// While a run is busy, the pointer over the Stop button is the arrow with the hourglass, so that the
// button can be aimed at; leaving it puts the hourglass back.
class StopButtonPointer : public QObject {
public:
    // The button is the parent and deletes this object with itself, so the caller keeps no pointer
    // to it.
    StopButtonPointer(QWidget *button, std::function<bool()> busy) : QObject(button), m_busy(std::move(busy))
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Null when no override cursor is set. changeOverrideCursor replaces the cursor on top of
        // Qt's stack and pushes nothing, so the single restoreOverrideCursor at the end of
        // runProcessing still undoes it. Leaving does not ask m_busy: after a run that cursor is
        // gone and the shape test fails.
        const QCursor *shown = QApplication::overrideCursor();
        if (event->type() == QEvent::Enter && m_busy() && shown && shown->shape() == Qt::WaitCursor)
            QApplication::changeOverrideCursor(Qt::BusyCursor);
        else if (event->type() == QEvent::Leave && shown && shown->shape() == Qt::BusyCursor)
            QApplication::changeOverrideCursor(Qt::WaitCursor);
        // Hands the event on, so that the button still gets its own enter and leave handling.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_busy;
};

} // namespace

// The members are built upon each other: m_ownDialogs before m_dialogs, which may point into it,
// and the table and state before the rows, report, steps and driver that refer to them. With no
// dialogs given, the window makes its own, so m_dialogs is not null either way.
MainWindow::MainWindow(UserDialogs *dialogs, QWidget *parent)
    : QMainWindow(parent), m_ownDialogs(dialogs ? nullptr : std::make_unique<StandardDialogs>(this)),
      m_dialogs(dialogs ? dialogs : m_ownDialogs.get()), m_state(built(m_table), m_pending), m_rows(m_state),
      m_report(std::make_unique<AssembledReport>(m_state)), m_steps(m_state, m_report.get()),
      m_driver(m_rows, m_table, m_pending, *this, &m_steps), m_names(m_driver.model(), m_table)
{
    QApplication::setApplicationDisplayName(QStringLiteral("Telvor"));
    m_state.setPersonNames(&m_names);
    m_steps.attach(m_driver);
    m_report->attach(m_driver, m_steps.ancestralLoops());
    m_steps.setWarningHandler([this](const QString &text) { m_dialogs->information(text); });
    m_driver.gauge().setDisplay(this);

    m_view = new ReportView(m_report->output(), this);
    setCentralWidget(m_view);
    m_stillProcessing = new StillProcessingWindow(this);

    // Called when the report is about to go. Navigation drops its hold first; the view is frozen
    // and loses its source, which also empties it. reportShown undoes all this. m_navigation is
    // tested because this function is installed before the navigation is made.
    m_report->setClearReport([this] {
        if (m_navigation)
            m_navigation->reportCleared();
        m_view->setFrozen(true);
        m_view->setSource(nullptr);
    });
    m_report->setShowReport([this] { reportShown(); });
    m_report->setRefreshReport([this] { m_view->RefreshTotalisReport(); });
    m_report->setMemoryRedlined([this] { return m_memoryGauges && m_memoryGauges->redlined(); });

    // The order counts from here on. createActions connects to the text edit of m_view.
    // createMenusAndToolbar looks up actions that createActions does not make, such as "find" and
    // "back", and asks m_navigation for its history menus. restoreUserSettings needs the recent
    // files menu and the navigation.
    createActions();
    m_navigation = new ReportNavigation(*this, *m_view, *this);
    connect(&m_navigation->find(), &FindCommands::searchingChanged, this, [this](bool searching) { setStopEnabled(searching); });
    createMenusAndToolbar();
    createStatusBar();
    setAcceptDrops(true);
    setMinimumSize(600, 435);
    resize(960, 704);
    restoreUserSettings();

    connect(m_view, &ReportView::overwriteModeChanged, this,
            [this](bool overwrite) { m_overwriteLabel->setText(overwrite ? QStringLiteral("OVR") : QStringLiteral("INS")); });
    QTextEdit *edit = m_view->textEdit();
    // Undo and redo follow the text edit's own signals and are left out of UpdateCommandStates.
    // Their history ends whenever the view writes sections, as it switches undo off for that time.
    connect(edit, &QTextEdit::undoAvailable, action(QStringLiteral("undo")), &QAction::setEnabled);
    connect(edit, &QTextEdit::redoAvailable, action(QStringLiteral("redo")), &QAction::setEnabled);

    // Which commands are available is decided in one place, whenever the program is idle.
    m_idleTimer = new QTimer(this);
    // The timer also fires during a run, from within processEvents; UpdateCommandStates then
    // returns at once.
    m_idleTimer->setInterval(250);
    connect(m_idleTimer, &QTimer::timeout, this, &MainWindow::UpdateCommandStates);
    m_idleTimer->start();
    // setChecked does not emit triggered, to which the commands are connected, so setting the
    // ticks here starts no run.
    action(QStringLiteral("everyoneElse"))->setChecked(true);
    action(QStringLiteral("relatedThroughMarriage"))->setChecked(true);
    // Made once, after the main window, and only shown and hidden from then on.
    m_organizeWindow = new OrganizeWindow(m_state, *this, this);
    m_organizeWindow->setClipboardActions(action(QStringLiteral("cut")), action(QStringLiteral("copy")));
    m_organizeWindow->keepPlacementIn(m_settings);
    setStopEnabled(false);
    UpdateWindowCaption();
    UpdateCommandStates();
}

MainWindow::~MainWindow()
{
    // The gauge's display is this window, so it is taken away before the widgets it would draw on
    // are gone.
    m_driver.gauge().setDisplay(nullptr);
    // The tree refers to the report's outline, a member.
    m_navigation->reportCleared();
    // The Organize window's lists read the organize state, a member.
    delete m_organizeWindow;
    m_organizeWindow = nullptr;
    // The view goes first: the report's output it writes to is a member.
    delete m_view;
    m_view = nullptr;
    // The function installed in the constructor uses m_view, which is null by now. It is taken out
    // before the members, the report among them, are destroyed.
    m_report->setClearReport({});
}

// ---- Actions, menus, toolbar and status bar ---------------------------------------------------------

QAction *MainWindow::makeAction(const QString &name, const QString &text, const QString &tip,
                                void (MainWindow::*slot)(), const QKeySequence &shortcut)
{
    // The object name is the key by which action finds the command again. Passing a null slot
    // leaves the connection to the caller, as for the exit, edit and ordering commands.
    auto *act = new QAction(text, this);
    act->setObjectName(name);
    act->setStatusTip(tip);
    act->setShortcut(shortcut);
    // Shortcuts act only while the main window is the active window.
    act->setShortcutContext(Qt::WindowShortcut);
    if (slot)
        connect(act, &QAction::triggered, this, slot);
    // Added to the window itself, so the shortcut works even for an action that is in no menu.
    addAction(act);
    return act;
}

// Gives null for a name that no action carries, and callers use the result without a test. A name
// in the lists below must therefore match the one given to makeAction letter for letter.
QAction *MainWindow::action(const QString &name) const { return findChild<QAction *>(name); }

void MainWindow::createActions()
{
    QStyle *s = style();
    makeAction(QStringLiteral("new"), QStringLiteral("&New"), QStringLiteral("Start with nothing loaded"),
               &MainWindow::newReport, QKeySequence(Qt::CTRL | Qt::Key_N))
        ->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    makeAction(QStringLiteral("open"), QStringLiteral("&Open..."), QStringLiteral("Open GEDCOM or Telvor files"),
               &MainWindow::openWithDialog, QKeySequence(Qt::CTRL | Qt::Key_O))
        ->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    makeAction(QStringLiteral("addGedcoms"), QStringLiteral("&Add GEDCOM(s)..."),
               QStringLiteral("Add GEDCOM files to those loaded"), &MainWindow::addGedcomsWithDialog)
        ->setIcon(s->standardIcon(QStyle::SP_FileDialogNewFolder));
    makeAction(QStringLiteral("close"), QStringLiteral("&Close"), QStringLiteral("Close the files loaded"),
               &MainWindow::closeReport)
        ->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));
    makeAction(QStringLiteral("reload"), QStringLiteral("&Reload"), QStringLiteral("Read the files again"),
               &MainWindow::reload)
        ->setIcon(s->standardIcon(QStyle::SP_BrowserReload));
    makeAction(QStringLiteral("save"), QStringLiteral("&Save"), QStringLiteral("Save the Telvor file"), &MainWindow::save,
               QKeySequence(Qt::CTRL | Qt::Key_S))
        ->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    makeAction(QStringLiteral("saveAs"), QStringLiteral("Save &As..."), QStringLiteral("Save the Telvor file under a name"),
               &MainWindow::saveAs);
    makeAction(QStringLiteral("exit"), QStringLiteral("E&xit"), QStringLiteral("Close Telvor"), nullptr,
               QKeySequence(Qt::ALT | Qt::Key_F4));
    // Connected apart because makeAction takes a MainWindow slot that returns nothing, while close
    // belongs to QWidget and returns a bool. Closing this way still passes through closeEvent and
    // its questions.
    connect(action(QStringLiteral("exit")), &QAction::triggered, this, &QWidget::close);
    makeAction(QStringLiteral("organize"), QStringLiteral("&Organize..."),
               QStringLiteral("Choose the files, families, numbering and texts of the report"), &MainWindow::showOrganize)
        ->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
    makeAction(QStringLiteral("stop"), QStringLiteral("S&top"), QStringLiteral("Stop processing"), &MainWindow::stop,
               QKeySequence(Qt::Key_Escape))
        ->setIcon(s->standardIcon(QStyle::SP_BrowserStop));

    QTextEdit *edit = m_view->textEdit();
    // These commands act on the view's text edit directly and not through a method of this window.
    // The slot parameter is generic, so any fitting QTextEdit slot can be passed.
    auto editAction = [&](const QString &name, const QString &text, QKeySequence::StandardKey key, auto slot) {
        QAction *act = makeAction(name, text, QString(), nullptr, QKeySequence(key));
        connect(act, &QAction::triggered, edit, slot);
        return act;
    };
    editAction(QStringLiteral("undo"), QStringLiteral("&Undo"), QKeySequence::Undo, &QTextEdit::undo)->setEnabled(false);
    editAction(QStringLiteral("redo"), QStringLiteral("&Redo"), QKeySequence::Redo, &QTextEdit::redo)->setEnabled(false);
    editAction(QStringLiteral("cut"), QStringLiteral("Cu&t"), QKeySequence::Cut, &QTextEdit::cut);
    editAction(QStringLiteral("copy"), QStringLiteral("&Copy"), QKeySequence::Copy, &QTextEdit::copy);
    editAction(QStringLiteral("paste"), QStringLiteral("&Paste"), QKeySequence::Paste, &QTextEdit::paste);
    editAction(QStringLiteral("selectAll"), QStringLiteral("Select &All"), QKeySequence::SelectAll, &QTextEdit::selectAll);

    QAction *everyoneElse = makeAction(QStringLiteral("everyoneElse"), QStringLiteral("&Everyone Else"),
                                       QStringLiteral("Include everyone else in the report"), &MainWindow::toggleEveryoneElse);
    everyoneElse->setCheckable(true);
    QAction *related = makeAction(QStringLiteral("relatedThroughMarriage"), QStringLiteral("Related Through &Marriage"),
                                  QStringLiteral("Include the people related through marriage"),
                                  &MainWindow::toggleRelatedThroughMarriage);
    related->setCheckable(true);
    QAction *allTags = makeAction(QStringLiteral("allTags"), QStringLiteral("Selected Tags / &All Tags"),
                                  QStringLiteral("Show all tags or only the selected ones"), &MainWindow::toggleAllTags);
    allTags->setCheckable(true);
    allTags->setChecked(true);

    // An action group is exclusive by default: ticking one ordering unticks the one before.
    auto *orderings = new QActionGroup(this);
    // The value is what setOrdering casts to NumberingSettings::Ordering. UpdateCommandStates
    // lists the same names with the value as index, so a new ordering must be added in both
    // places.
    const struct {
        const char *name;
        const char *text;
        int value;
    } orderingRows[] = {
        {"downFromAncestors", "Down from &Ancestors", 0},
        {"surnameOrder", "&Surname Order", 1},
        {"upToAncestors", "&Up to Ancestors", 2},
        {"descendantsOnly", "&Descendants Only", 3},
    };
    for (const auto &row : orderingRows) {
        QAction *act = makeAction(QString::fromLatin1(row.name), QString::fromLatin1(row.text), QString(), nullptr);
        act->setCheckable(true);
        act->setActionGroup(orderings);
        // Copied for the lambda, which runs long after row and the local array have gone.
        const int value = row.value;
        connect(act, &QAction::triggered, this, [this, value] { setOrdering(value); });
    }
}

void MainWindow::createMenusAndToolbar()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    // Menus and toolbar hold the same action objects, so enabling or ticking one changes it in all
    // places at once.
    for (const char *name : {"new", "open", "addGedcoms"})
        file->addAction(action(QString::fromLatin1(name)));
    m_recentMenu = file->addMenu(QStringLiteral("&Recent Files"));
    m_recentMenu->setEnabled(false);
    file->addSeparator();
    for (const char *name : {"close", "reload", "save", "saveAs"})
        file->addAction(action(QString::fromLatin1(name)));
    file->addSeparator();
    file->addAction(action(QStringLiteral("exit")));

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    for (const char *name : {"undo", "redo", "cut", "copy", "paste", "selectAll"})
        edit->addAction(action(QString::fromLatin1(name)));

    edit->addSeparator();
    for (const char *name : {"find", "findNext", "findPrev"})
        edit->addAction(action(QString::fromLatin1(name)));
    edit->addMenu(m_navigation->find().historyMenu());

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(action(QStringLiteral("allTags")));
    view->addSeparator();
    for (const char *name : {"back", "forward", "topOfFile", "bottomOfFile"})
        view->addAction(action(QString::fromLatin1(name)));
    view->addSeparator();
    for (const char *name : {"findInTreeView", "tileTopBottom", "tileLeftRight"})
        view->addAction(action(QString::fromLatin1(name)));

    QMenu *organize = menuBar()->addMenu(QStringLiteral("&Organize"));
    organize->addAction(action(QStringLiteral("organize")));
    organize->addSeparator();
    for (const char *name : {"relatedThroughMarriage", "everyoneElse"})
        organize->addAction(action(QString::fromLatin1(name)));
    organize->addSeparator();
    organize->addAction(action(QStringLiteral("instantOrganize")));
    organize->addMenu(m_navigation->instantOrgHistoryMenu());
    organize->addAction(action(QStringLiteral("addFamilyOf")));
    organize->addSeparator();
    for (const char *name : {"downFromAncestors", "surnameOrder", "upToAncestors", "descendantsOnly"})
        organize->addAction(action(QString::fromLatin1(name)));

    QToolBar *bar = addToolBar(QStringLiteral("Main"));
    bar->setObjectName(QStringLiteral("mainToolbar"));
    for (const char *name : {"new", "open", "save"})
        bar->addAction(action(QString::fromLatin1(name)));
    bar->addAction(action(QStringLiteral("organize")));
    bar->addSeparator();
    for (const char *name : {"back", "forward", "instantOrganize"})
        bar->addAction(action(QString::fromLatin1(name)));
    bar->addSeparator();
    bar->addAction(action(QStringLiteral("stop")));
    // widgetForAction finds the button only after the action has been added to this toolbar. The
    // lambda reads m_busy at the time of the event, not now.
    new StopButtonPointer(bar->widgetForAction(action(QStringLiteral("stop"))), [this] { return m_busy; });
}

void MainWindow::createStatusBar()
{
    m_statusLabel = new QLabel(this);
    m_overwriteLabel = new QLabel(QStringLiteral("INS"), this);
    m_overwriteLabel->setMinimumWidth(30);
    m_overwriteLabel->setAlignment(Qt::AlignCenter);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setMaximumWidth(160);
    m_progress->setTextVisible(true);
    m_progress->reset();
    // The stretch of 1 gives the text label the free width; the permanent widgets keep to the
    // right in the order they are added.
    statusBar()->addWidget(m_statusLabel, 1);
    statusBar()->addPermanentWidget(m_overwriteLabel);
    statusBar()->addPermanentWidget(m_progress);
    // The RAM and swap-file gauges at the right; they sample the memory status from now on.
    auto *ram = new PieGauge(this);
    ram->setObjectName(QStringLiteral("ramGauge"));
    auto *swap = new PieGauge(this);
    swap->setObjectName(QStringLiteral("swapGauge"));
    statusBar()->addPermanentWidget(ram);
    statusBar()->addPermanentWidget(swap);
    m_memoryGauges = new MemoryGauges(ram, swap, this);
}

QString MainWindow::statusText() const { return m_statusLabel->text(); }
QString MainWindow::overwriteText() const { return m_overwriteLabel->text(); }

void MainWindow::setStatusText(const QString &text)
{
    // The same text again leaves the progress bar alone, so a status repeated during a run does
    // not wipe the percentage. A new text starts the bar afresh, and after reset it shows no
    // value.
    if (text == m_statusLabel->text())
        return;
    m_statusLabel->setText(text);
    m_progress->reset();
}

// The hint of the control under the pointer; "Done", "Saved" and "Not Saved" stay until a hint
// with text arrives.
bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        const QString shown = m_statusLabel->text();
        // An empty tip comes when the pointer leaves a menu entry. With "Saved" on show it is
        // ignored; with an ordinary hint on show it clears the label.
        if (!tip.isEmpty() || (shown != u"Done" && shown != u"Saved" && shown != u"Not Saved"))
            setStatusText(tip);
        // Handled here and not passed on: QMainWindow would show the tip as a status bar message,
        // which covers the label.
        return true;
    }
    return QMainWindow::event(event);
}

// ---- Start -----------------------------------------------------------------------------------------

void MainWindow::start(const QStringList &arguments)
{
    // Later calls do nothing, so the arguments are opened once.
    if (m_started)
        return;
    m_started = true;
    UpdateWindowCaption();
    if (arguments.isEmpty()) {
        newReport();
        return;
    }
    m_state.InitializeOrganizeFile();
    setStopEnabled(false);
    QStringList names;
    for (const QString &argument : arguments) {
        // An empty argument ends the list: a.ged, an empty one and b.ged open a.ged alone.
        if (argument.isEmpty())
            break;
        names.append(argument);
    }
    OpenFiles(names, false);
}

// ---- The busy state --------------------------------------------------------------------------------

bool MainWindow::refusedWhileBusy()
{
    // A search writes the report on threads of its own: nothing may rebuild it meanwhile.
    if (!m_busy && !m_navigation->find().isSearching())
        return false;
    // A true result means that the user has been told and the caller must return. Callers ask
    // before they change any state, because a click can arrive in the middle of a run.
    m_stillProcessing->showRefused();
    return true;
}

void MainWindow::runProcessing()
{
    // Set for exactly as long as the driver runs. The caller has set the pending level before: 4
    // when files are opened or reloaded, 3 for families and ordering, 1 for the tag switch. Runs
    // must not nest, because the inner one would clear m_busy while the outer is still working.
    m_busy = true;
    ++m_processingRuns;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_driver.RunProcessing();
    m_busy = false;
    QApplication::restoreOverrideCursor();
    // Comes after m_busy is cleared and the pointer restored, as it may add paragraphs about the
    // ended run to the view.
    ScreenCursorToDefault();
    // The run adjusts the organize lists (page numbers, removed rows, new families, tag counts).
    if (m_organizeWindow)
        m_organizeWindow->stateChanged();
}

void MainWindow::ScreenCursorToDefault()
{
    // Despite its name this deals with the window about processing, not with the pointer. If that
    // window is not on screen, nothing happens.
    if (!m_stillProcessing->isVisible())
        return;
    // Passes the percentage reached with a blank in front, such as " 37%". The text that comes
    // back is put at the end of the view as a centred subheading after an empty line; an empty
    // text adds nothing.
    const QString label = m_stillProcessing->showEnded(QStringLiteral(" ") + QString::number(m_driver.gauge().percent()) + u'%');
    if (!label.isEmpty()) {
        m_view->appendParagraph(QString(), TextStyle::Normal, ParagraphStyle::Centred);
        m_view->appendParagraph(label, TextStyle::Subheading, ParagraphStyle::Centred);
    }
}

void MainWindow::stop()
{
    // Both are requests that return at once. m_busy stays true until RunProcessing itself returns,
    // so other commands are still refused after this.
    if (m_navigation->find().isSearching())
        m_navigation->find().requestStop();
    if (m_busy)
        m_driver.stopRequest().request();
}

void MainWindow::showProgress(int percent, const QString &text)
{
    Q_UNUSED(text);
    m_progress->setValue(percent);
}

void MainWindow::showStatus(const QString &text) { setStatusText(text); }

void MainWindow::processEvents()
{
    // Lets Qt handle waiting events for up to 20 milliseconds in the middle of a run, which keeps
    // the window painting and the Stop button working. Menu commands can therefore be called while
    // RunProcessing is still on the stack.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (m_milestoneHook)
        m_milestoneHook();
}

void MainWindow::stopAcknowledged(const QString &progressText)
{
    Q_UNUSED(progressText);
    // Also resets the progress bar, and this text is one of those that empty hints do not remove.
    setStatusText(QStringLiteral("Done"));
    m_stillProcessing->showStopping();
}

void MainWindow::setStopEnabled(bool enabled) { action(QStringLiteral("stop"))->setEnabled(enabled); }

// ---- What the driver asks --------------------------------------------------------------------------

QString MainWindow::locateMissingFile(const QString &question, const QString &file)
{
    // An empty result tells the driver that the file was not located, either because the answer
    // was not Yes or because the file dialog was cancelled.
    if (m_dialogs->warning(question) != Answer::Yes)
        return {};
    const QString chosen = m_dialogs->openFile(QStringLiteral("Locate: ") + file, LocateFilter, m_openSaveDir);
    if (!chosen.isEmpty()) {
        // The place chosen differs from what the organize file holds, so there is now something to
        // save.
        action(QStringLiteral("save"))->setEnabled(true);
        setOpenSaveDir(QFileInfo(chosen).absolutePath());
    }
    return chosen;
}

void MainWindow::showMessage(const QString &text) { m_view->AddMessage(text); }

void MainWindow::addRecentFiles(const QStringList &paths)
{
    // The paths are put in front one after another, so the last one ends on top of the menu.
    for (const QString &path : paths)
        AddToRecentFiles(path);
}

void MainWindow::AddToRecentFiles(const QString &path)
{
    // Goes from the back so that removing an entry does not shift those still to be looked at.
    // Case is ignored: opening a.ged replaces an entry A.GED, and the new spelling moves to the
    // front.
    for (qsizetype i = m_recentFiles.size(); i-- > 0;) {
        if (m_recentFiles[i].compare(path, Qt::CaseInsensitive) == 0)
            m_recentFiles.removeAt(i);
    }
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > MaxRecentFiles)
        m_recentFiles.removeLast();
    updateRecentFileMenu();
    m_settings.saveRecentFiles(m_recentFiles);
}

void MainWindow::updateRecentFileMenu()
{
    // Entry 0 gets the key 1, entry 8 the key 9 and entry 9 the key A.
    static const QString accelerators = QStringLiteral("123456789ABCDEF");
    m_recentMenu->clear();
    for (qsizetype i = 0; i < m_recentFiles.size(); ++i) {
        // The lambda keeps its own copy, because opening a file reorders m_recentFiles.
        const QString path = m_recentFiles[i];
        QAction *entry = m_recentMenu->addAction(u'&' + accelerators.mid(i, 1) + QStringLiteral("  ") + path);
        // Checked when the menu is built, not when it is opened. A file deleted since then is
        // still offered, and OpenFiles asks about it.
        entry->setEnabled(QFileInfo::exists(path));
        connect(entry, &QAction::triggered, this, [this, path] {
            if (!refusedWhileBusy())
                OpenFiles({path}, false);
        });
    }
    m_recentMenu->setEnabled(!m_recentFiles.isEmpty());
}

// ---- Opening files ---------------------------------------------------------------------------------

void MainWindow::writeOrganizeLogHeader(const QString &fileName)
{
    const QFileInfo info(fileName);
    m_driver.LogOrganizeLine(QStringLiteral("Telvor ") + editionText() + QStringLiteral(" version: ") + versionText());
    m_driver.LogOrganizeLine(QStringLiteral("Log created: ") + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    m_driver.LogOrganizeLine();
    m_driver.LogOrganizeLine(QStringLiteral("Telvor Organize file: ") + fileName);
    m_driver.LogOrganizeLine(QStringLiteral("Last modified: ") + QLocale().toString(info.lastModified(), QLocale::ShortFormat));
    m_driver.LogOrganizeLine(QStringLiteral("File size: ") + FileSizeText(info.size()));
}

void MainWindow::writeOrganizeLogFooter()
{
    if (!m_driver.organizeLogOpen())
        return;
    // Rounded to whole milliseconds before it is split, so that both parts agree: 1.9996 seconds
    // become 2000 and print as 2.000, where splitting first would lose the carry. The padding
    // turns 2007 into 2.007 and not 2.7.
    const qint64 milliseconds = qRound64(m_driver.gauge().lastRunSeconds() * 1000);
    m_driver.LogOrganizeLine();
    m_driver.LogOrganizeLine(QStringLiteral("----------------------"));
    m_driver.LogOrganizeLine();
    m_driver.LogOrganizeLine(QStringLiteral("Total processing time: ") + GroupedNumber(milliseconds / 1000) + u'.' +
                             QString::number(milliseconds % 1000).rightJustified(3, u'0') + QStringLiteral(" seconds."));
    m_driver.LogOrganizeLine(QStringLiteral("Total memory used: ") + GroupedNumber(MemoryInUseKilobytes()) +
                             QStringLiteral(" KB.") + (m_memoryGauges->redlined() ? QStringLiteral(" Redlined") : QString()));
    m_driver.closeOrganizeLog();
}

bool MainWindow::OpenFiles(const QStringList &names, bool add)
{
    // Asked before anything is touched: on Cancel the files loaded stay as they are. A false
    // result further down comes after the old state has been replaced, and without a run.
    if (!SavePrevOrganizeFile())
        return false;
    if (!add) {
        m_table.rebuild();
        m_state.InitializeOrganizeFile();
        m_organizeFile.clear();
        m_driver.setOrganizeFileOpen(false);
    } else {
        // Adding keeps the table, the organize state and the open organize file; the counts in the
        // table start again.
        m_table.resetCounts();
    }

    QStringList cleaned;
    for (const QString &name : names)
        cleaned.append(cleanedName(name));

    bool aborted = false;
    // True means go on without the file. It is the answer to going on, so the loops below negate
    // it for aborted.
    const auto missing = [this](const QString &name) {
        return m_dialogs->question(QStringLiteral("File \"") + name +
                                   QStringLiteral("\" does not exist and will be ignored. Continue processing other files?")) ==
               Answer::Yes;
    };
    // Pass 1: the organize file.
    for (const QString &name : cleaned) {
        // The organize file is taken first wherever it stands in the list, because the GEDCOM
        // files are added to the state it loads. With x.ged and y.tlv given, y.tlv is read before
        // x.ged.
        if (!hasExtension(name, u"TLV"))
            continue;
        if (!QFileInfo::exists(name)) {
            aborted = !missing(name);
        } else if (!m_organizeFile.isEmpty()) {
            aborted = m_dialogs->question(QStringLiteral("Only one Telvor file can be loaded. ") + fileNameOf(name) +
                                          QStringLiteral(" will be ignored.  Continue?")) != Answer::Yes;
        } else {
            AddToRecentFiles(name);
            // From here on another Telvor file in the list meets the test above and is put to the
            // user. When adding, a file loaded earlier has the same effect.
            m_organizeFile = name;
            m_driver.closeOrganizeLog();
            // The header is written only when the log could be opened.
            if (m_driver.openOrganizeLog(name))
                writeOrganizeLogHeader(name);
            ProcessTelvorFile(name);
        }
        m_state.UpdateGedcomNumbers();
        if (aborted)
            break;
    }
    // Pass 2: the GEDCOM files.
    for (qsizetype i = 0; i < cleaned.size() && !aborted; ++i) {
        const QString &name = cleaned[i];
        if (hasExtension(name, u"TLV"))
            continue;
        // The comparison is exact, case included, unlike that of the recent files list. Both sides
        // are cleaned absolute paths, so different spellings through ".." still match.
        bool included = false;
        for (int row = 0; row < m_state.gedcoms().count() && !included; ++row)
            included = QDir::cleanPath(m_state.GedcomFullPath(row)) == name;
        if (!QFileInfo::exists(name)) {
            aborted = !missing(name);
        } else if (included) {
            aborted = m_dialogs->question(QStringLiteral("File \"") + name +
                                          QStringLiteral("\" is already included and will not be included again. Continue "
                                                         "processing other files?")) != Answer::Yes;
        } else if (!hasExtension(name, u"GED") &&
                   m_dialogs->question(QStringLiteral("File ") + fileNameOf(name) +
                                       QStringLiteral(" does not have a \".tlv\" or \".ged\" extension.  Read it anyway?")) !=
                       Answer::Yes) {
            // No skips this file only.
        } else {
            m_state.AddGedcom(name);
        }
        m_state.UpdateGedcomNumbers();
    }

    // The folder of the last name becomes the start of the next file dialog. constLast needs a
    // list that is not empty, and New passes an empty one.
    if (!cleaned.isEmpty() && !aborted) {
        const QString folder = QFileInfo(cleaned.constLast()).absolutePath();
        if (folder != m_openSaveDir)
            setOpenSaveDir(folder);
    }
    if (!aborted) {
        if (!add)
            m_navigation->restoreHistories();
        m_driver.SetPendingLevel(4);
        runProcessing();
        // Keeps the organize info as it stands after the run; reload starts from what is in this
        // stream.
        m_state.SaveOrganizeInfoToStream();
        UpdateWindowCaption();
        // The report now matches the state, so there is nothing to read again until a later change
        // enables Reload.
        action(QStringLiteral("reload"))->setEnabled(false);
    }
    // Also reached when the user has stopped the opening, so an opened log gets its footer and is
    // closed in that case too.
    writeOrganizeLogFooter();
    m_driver.closeOrganizeLog();
    UpdateCommandStates();
    return !aborted;
}

bool MainWindow::ProcessTelvorFile(const QString &fileName)
{
    m_organizeStore.setTextFile(fileName);
    const StoreResult loaded = m_organizeStore.load();
    if (!loaded.ok()) {
        m_dialogs->information(loaded.error);
        return false;
    }
    // The mode text gives the direction: "Load" reads the store into the state, and "Set", used by
    // save, writes the state into the store.
    m_state.LoadSetOrganizeInfo(m_organizeStore, QStringLiteral("Load"), QString());
    m_state.SaveChangedTagAndCustomTextInfo();
    m_driver.setOrganizeFileOpen(true);
    action(QStringLiteral("relatedThroughMarriage"))->setChecked(m_state.IsFamilyChecked(m_state.relatedThroughMarriageRow()));
    action(QStringLiteral("everyoneElse"))->setChecked(m_state.IsFamilyChecked(m_state.everyoneElseRow()));
    // The state has just come from the file, so there is nothing to save yet.
    action(QStringLiteral("save"))->setEnabled(false);
    return true;
}

bool MainWindow::SavePrevOrganizeFile()
{
    // True lets the caller go on, false makes it give up. The Save action doubles as the mark for
    // changes not yet in the file, and applyEnabled tells of edits not yet applied.
    if (!action(QStringLiteral("save"))->isEnabled() && !m_state.applyEnabled())
        return true;
    // Without an organize file there is nothing to save to, so no question is asked.
    if (m_organizeFile.isEmpty())
        return true;
    const Answer answer = m_dialogs->question(QStringLiteral("Save changes to ") + fileNameOf(m_organizeFile) + u'?', true);
    if (answer == Answer::No)
        return true;
    if (answer == Answer::Cancel)
        return false;
    if (m_state.applyEnabled()) {
        const Answer apply =
            m_dialogs->question(QStringLiteral("Organize changes have not been Applied.  Apply them first?"), true);
        if (apply == Answer::Cancel)
            return false;
        if (apply == Answer::No)
            m_state.Cancel();
    }
    save();
    return true;
}

// ---- File commands ---------------------------------------------------------------------------------

void MainWindow::showReadyTexts()
{
    // The empty centred paragraphs are spacing around the two headings. Their texts come from the
    // custom text table, which OpenFiles has rebuilt just before.
    m_view->clear();
    m_view->appendParagraph(QString(), TextStyle::Normal, ParagraphStyle::Centred);
    m_view->appendParagraph(m_table.GetCustomText(QStringLiteral("~TREADY")), TextStyle::Heading, ParagraphStyle::Centred);
    m_view->appendParagraph(QString(), TextStyle::Normal, ParagraphStyle::Centred);
    m_view->appendParagraph(m_table.GetCustomText(QStringLiteral("~TREADY2")), TextStyle::Heading, ParagraphStyle::Centred);
}

void MainWindow::newReport()
{
    if (refusedWhileBusy())
        return;
    // With an empty list both passes do nothing: the state is emptied and a run is made over no
    // files. A false result means that the user cancelled the question about saving.
    if (!OpenFiles({}, false))
        return;
    m_organizeWindow->setFamiliesAddEnabled(false);
    // Must follow the run, because the report's clear function empties the view.
    showReadyTexts();
}

void MainWindow::closeReport() { newReport(); }

void MainWindow::openWithDialog()
{
    if (refusedWhileBusy())
        return;
    const QStringList files = m_dialogs->openFiles(QStringLiteral("Open"), OpenFilter, m_openSaveDir);
    // A cancelled dialog gives an empty list. It must not be passed on, because OpenFiles would
    // treat it as New and drop what is loaded.
    if (!files.isEmpty())
        OpenFiles(files, false);
}

void MainWindow::addGedcomsWithDialog()
{
    if (refusedWhileBusy())
        return;
    const QStringList chosen = m_dialogs->openFiles(QStringLiteral("Add GEDCOM(s)"), AddFilter, m_openSaveDir);
    if (chosen.isEmpty())
        return;
    QStringList files;
    for (const QString &file : chosen) {
        // Yes leaves out this file and goes on; any other answer ends the gathering, but the files
        // gathered so far are still added. From a.ged, b.tlv and c.ged, Yes gives a.ged and c.ged,
        // No gives a.ged alone.
        if (hasExtension(file, u"TLV")) {
            if (m_dialogs->question(QStringLiteral("Only GEDCOM files can be added.  The Telvor file ") + file +
                                    QStringLiteral(" will be ignored.  Continue?")) != Answer::Yes)
                break;
            continue;
        }
        files.append(file);
    }
    OpenFiles(files, true);
    // The files added are not in the organize file yet, so Save is offered.
    if (!m_organizeFile.isEmpty())
        action(QStringLiteral("save"))->setEnabled(true);
}

void MainWindow::reload()
{
    if (refusedWhileBusy() || !SavePrevOrganizeFile())
        return;
    // Takes the organize info back from the stream before the run, so the files are read again
    // with those settings and not with the present ones.
    m_state.LoadOrganizeInfoFromStream();
    m_driver.SetPendingLevel(4);
    runProcessing();
    action(QStringLiteral("reload"))->setEnabled(false);
}

void MainWindow::save()
{
    if (m_organizeFile.isEmpty())
        return;
    // The histories are saved first, then the state is written into the store, and last the store
    // into the file.
    m_navigation->saveHistories();
    m_organizeStore.setTextFile(m_organizeFile);
    m_state.LoadSetOrganizeInfo(m_organizeStore, QStringLiteral("Set"), QString());
    const StoreResult saved = m_organizeStore.save();
    // After a failure Save stays enabled, so the changes still count as unsaved.
    if (!saved.ok()) {
        m_dialogs->information(saved.error);
        return;
    }
    action(QStringLiteral("save"))->setEnabled(false);
}

void MainWindow::saveAs()
{
    // Without an organize file the dialog starts in the last folder used; otherwise it starts from
    // the present name.
    const QString suggested =
        m_organizeFile.isEmpty() ? m_openSaveDir : m_organizeFile;
    const QString name = m_dialogs->saveFile(QStringLiteral("Save As"), SaveFilter, QStringLiteral("tlv"), suggested);
    if (name.isEmpty()) {
        setStatusText(QStringLiteral("Not Saved"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Set before save is called, because save writes to this file and does nothing while the name
    // is empty.
    m_organizeFile = QFileInfo(name).absoluteFilePath();
    UpdateWindowCaption();
    save();
    AddToRecentFiles(m_organizeFile);
    setStatusText(QStringLiteral("Saved"));
    QApplication::restoreOverrideCursor();
}

// ---- Organize commands -----------------------------------------------------------------------------

void MainWindow::toggleEveryoneElse()
{
    if (refusedWhileBusy())
        return;
    const int row = m_state.everyoneElseRow();
    // The new value comes from the state, not from the menu's tick, which Qt has already flipped.
    // After the run the tick is set from the state, so both agree.
    m_state.SetFamilyChecked(row, !m_state.IsFamilyChecked(row));
    m_driver.SetPendingLevel(3);
    runProcessing();
    action(QStringLiteral("everyoneElse"))->setChecked(m_state.IsFamilyChecked(row));
}

void MainWindow::toggleRelatedThroughMarriage()
{
    if (refusedWhileBusy())
        return;
    // The same steps as in toggleEveryoneElse, on the other fixed row of the families list.
    const int row = m_state.relatedThroughMarriageRow();
    m_state.SetFamilyChecked(row, !m_state.IsFamilyChecked(row));
    m_driver.SetPendingLevel(3);
    runProcessing();
    action(QStringLiteral("relatedThroughMarriage"))->setChecked(m_state.IsFamilyChecked(row));
}

void MainWindow::setOrdering(int ordering)
{
    // When refused or cancelled, the tick stays on the ordering clicked until UpdateCommandStates
    // sets it from the state again.
    if (refusedWhileBusy() || !SavePrevOrganizeFile())
        return;
    m_state.SetWithinFamilies(NumberingSettings::Ordering(ordering));
    m_driver.SetPendingLevel(3);
    runProcessing();
}

void MainWindow::toggleAllTags()
{
    if (refusedWhileBusy())
        return;
    QAction *act = action(QStringLiteral("allTags"));
    // The menu has already flipped the check; the mode follows the state before the click.
    m_allTags = act->isChecked();
    // The output must have the mode before the run, because the view is filled during it.
    m_report->output().setAllTags(m_allTags);
    m_driver.SetPendingLevel(1);
    runProcessing();
    if (m_allTags)
        m_view->ExtendView();
}

// ---- The report appears ----------------------------------------------------------------------------

void MainWindow::reportShown()
{
    // ShowSection returns without a word unless the view has a source and is not frozen, so both
    // come first. This is the counterpart of the clear function set in the constructor.
    m_view->setSource(m_report.get());
    m_view->setFrozen(false);
    m_view->ShowSection(QStringLiteral("H"));
    m_navigation->reportShown();
    m_organizeWindow->setFamiliesAddEnabled(true);
}

Model &MainWindow::reportModel() { return m_driver.model(); }

const TextSource &MainWindow::reportTexts() { return m_table; }

// The Organize window shows the Families list with the new rows, for Apply or Cancel.
void MainWindow::showFamiliesForApply()
{
    m_organizeWindow->stateChanged();
    m_organizeWindow->showPage(OrganizeWindow::FamiliesPageIndex);
    UpdateCommandStates();
}

void MainWindow::instantOrganized()
{
    // The state now differs from what the files were last loaded with, so reading them again makes
    // sense.
    action(QStringLiteral("reload"))->setEnabled(true);
    action(QStringLiteral("relatedThroughMarriage"))->setChecked(m_state.IsFamilyChecked(m_state.relatedThroughMarriageRow()));
    action(QStringLiteral("everyoneElse"))->setChecked(m_state.IsFamilyChecked(m_state.everyoneElseRow()));
    if (m_organizeFile.isEmpty())
        return;
    // Only the history is written: other pending edits stay out of the file.
    TElIniFile file;
    // A store of its own is used, loaded from the file first. One section is then replaced and all
    // is written back, which keeps the file's other sections as they were.
    file.setTextFile(m_organizeFile);
    if (!file.load().ok())
        return;
    m_state.LoadSetOrganizeInfo(file, QStringLiteral("Set"), QStringLiteral("InstantOrgHist"));
    const StoreResult saved = file.save();
    if (!saved.ok())
        m_dialogs->information(saved.error);
}

bool MainWindow::hasReport() const { return m_report->hasReport(); }

// ---- The Organize window ---------------------------------------------------------------------------

void MainWindow::showOrganize()
{
    // The lists are brought up to date before the window opens, on the page it was last left at.
    // There is no busy check here; applyOrganize has one.
    m_organizeWindow->stateChanged();
    m_organizeWindow->showPage(OrganizeWindow::Page(m_organizeWindow->currentPage()));
}

void MainWindow::applyOrganize()
{
    if (refusedWhileBusy())
        return;
    // The run is handed over as a function, so that the state calls it at the right point within
    // its own steps.
    m_state.Apply([this] { runProcessing(); });
    // The toolbar toggles show the fixed Families rows, which the window may have changed.
    action(QStringLiteral("relatedThroughMarriage"))->setChecked(m_state.IsFamilyChecked(m_state.relatedThroughMarriageRow()));
    action(QStringLiteral("everyoneElse"))->setChecked(m_state.IsFamilyChecked(m_state.everyoneElseRow()));
    if (!m_organizeFile.isEmpty())
        action(QStringLiteral("save"))->setEnabled(true);
    action(QStringLiteral("reload"))->setEnabled(true);
    UpdateWindowCaption();
    UpdateCommandStates();
}

void MainWindow::showSection(const QString &sectionId) { m_view->ShowSection(sectionId); }

bool MainWindow::reportHasSection(const QString &sectionId) const
{
    return m_report->sections().contains(sectionId);
}

// ---- Caption and command states --------------------------------------------------------------------

void MainWindow::UpdateWindowCaption()
{
    // An organize file gives "x.tlv - Telvor". Without one the files not hidden are listed, as in
    // "a.ged, b.ged - Telvor", and with none the caption is the program's name alone.
    QString caption;
    if (!m_organizeFile.isEmpty()) {
        caption = fileNameOf(m_organizeFile) + QStringLiteral(" - Telvor");
    } else {
        QStringList names;
        for (int row = 0; row < m_state.gedcoms().count(); ++row) {
            if (!m_state.IsGedcomHidden(row))
                names.append(m_state.GedcomFile(row));
        }
        caption = names.isEmpty() ? QStringLiteral("Telvor") : names.join(QStringLiteral(", ")) + QStringLiteral(" - Telvor");
    }
    setWindowTitle(caption);
    if (m_organizeWindow)
        m_organizeWindow->setWindowTitle(m_organizeFile.isEmpty() ? QStringLiteral("Organize")
                                                                  : fileNameOf(m_organizeFile) + QStringLiteral(" - Organize"));
}

void MainWindow::UpdateCommandStates()
{
    // The model is being rebuilt during a run and is not asked about. The timer brings the states
    // up to date soon after.
    if (m_busy)
        return;
    const bool shown = hasReport();
    // An organize file without a report is enough for New, Save As and Close. Save is not decided
    // here: it is switched where the state changes or is written.
    const bool anything = shown || !m_organizeFile.isEmpty();
    for (const char *name : {"new", "saveAs", "close"})
        action(QString::fromLatin1(name))->setEnabled(anything);
    for (const char *name : {"relatedThroughMarriage", "everyoneElse", "allTags"})
        action(QString::fromLatin1(name))->setEnabled(shown);
    const int ordering = m_state.numbering().withinFamiliesValue();
    const char *orderingNames[] = {"downFromAncestors", "surnameOrder", "upToAncestors", "descendantsOnly"};
    for (int value = 0; value < 4; ++value) {
        QAction *act = action(QString::fromLatin1(orderingNames[value]));
        // The ordering in force is ticked and disabled, because choosing it again would change
        // nothing. With value 1, surnameOrder is ticked and the other three can be chosen while a
        // report is shown.
        act->setEnabled(shown && ordering != value);
        act->setChecked(ordering == value);
    }
    // Only ever switches Reload on: once enabled it stays so until OpenFiles or reload disables it
    // after a run.
    action(QStringLiteral("reload"))->setEnabled(action(QStringLiteral("reload"))->isEnabled() || m_state.applyEnabled());
    m_navigation->updateCommandStates();
}

// ---- Drag and drop, closing ------------------------------------------------------------------------

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Web addresses pass here as well; dropEvent sorts out which of them are local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QStringList files = DroppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    if (refusedWhileBusy())
        return;
    activateWindow();
    // The drop returns to its source at once; the files open after it.
    QTimer::singleShot(0, this, [this, files] { OpenFiles(files, false); });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The search has threads of its own at work, so the window stays open and the search is asked
    // to stop. The user has to close again afterwards.
    if (m_navigation->find().isSearching()) {
        m_navigation->find().requestStop();
        event->ignore();
        return;
    }
    // The close came in through processEvents, with RunProcessing still on the stack, so the
    // window must not go yet. The run is asked to stop and this close is dropped.
    if (m_busy) {
        m_driver.stopRequest().request();
        m_driver.AcknowledgeStop();
        event->ignore();
        return;
    }
    if (!SavePrevOrganizeFile()) {
        event->ignore();
        return;
    }
    // The organize sections kept from the last run are cleared (in this mode only deletions act).
    m_organizeStore.setRegistry(m_settings.settings(), QStringLiteral("\\Software\\Telvor\\OrganizeInfoLastProcessed"));
    m_state.LoadSetOrganizeInfo(m_organizeStore, QStringLiteral("Set"), QString());
    saveUserSettings();
    m_stillProcessing->hide();
    event->accept();
}

// ---- Per-user settings -----------------------------------------------------------------------------

void MainWindow::restoreUserSettings()
{
    // Cut to the limit, in case the settings hold a longer list.
    m_recentFiles = m_settings.recentFiles().mid(0, MaxRecentFiles);
    updateRecentFileMenu();
    m_openSaveDir = m_settings.openSaveDir();
    // The tag mode and the tick of its menu entry are two settings, each restored as saved.
    // Setting the tick starts no run, as it emits no triggered.
    m_allTags = m_settings.allTags();
    m_report->output().setAllTags(m_allTags);
    action(QStringLiteral("allTags"))->setChecked(m_settings.allTagsChecked());
    m_navigation->restoreUserSettings(m_settings);

    // The saved place, made to fit the desktop.
    const QRect saved = m_settings.windowRect();
    // No place saved: the size set in the constructor stays.
    if (saved.isEmpty())
        return;
    // If no screen is known, the saved rectangle stands in for the desktop. The place is set
    // before the window state, so a maximised window has it to return to.
    setGeometry(FittedToDesktop(saved, screen() ? screen()->availableGeometry() : saved));
    if (m_settings.hasWindowState()) {
        const int state = m_settings.windowState();
        // The numbers are those written by saveUserSettings: 2 is maximised, 1 minimised, and
        // others count as normal.
        setWindowState(state == 2 ? Qt::WindowMaximized : state == 1 ? Qt::WindowMinimized : Qt::WindowNoState);
    }
}

void MainWindow::saveUserSettings()
{
    m_settings.saveWindow(geometry(), isMinimized() ? 1 : isMaximized() ? 2 : 0);
    m_settings.saveTagMode(m_allTags, action(QStringLiteral("allTags"))->isChecked());
    m_navigation->saveUserSettings(m_settings);
    m_organizeWindow->savePlacement();
    // Writes the settings out now and does not leave it to Qt's own later moment, as the program
    // is closing.
    m_settings.settings()->sync();
}

void MainWindow::setOpenSaveDir(const QString &folder)
{
    m_openSaveDir = folder;
    // Stored at once, so the folder is kept even if the program does not reach closeEvent.
    m_settings.saveOpenSaveDir(folder);
}

} // namespace telvor::gui
