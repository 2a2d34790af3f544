/*
 * Runs the main window as a user would, from a command line, by its actions and by direct calls,
 * and checks its title, status text, loaded files, report and written files. The fixture builds a
 * window on emptied settings, with a scratch folder, scripted answers and a fixed memory reading,
 * so that neither the machine nor an earlier test decides a result. Files go in through start or
 * OpenFiles, questions land in the dialogs' record, and the finished report is read back from the
 * view. Processing has ended when start returns, so tests that act during a run do so from the
 * milestone hook.
 */
#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "dialogs/StillProcessingWindow.h"
#include "organize/SettingsStore.h"
#include "report/AssembledReport.h"
#include "report/ReportTextEdit.h"
#include "report/ReportView.h"
#include "shell/MainWindow.h"
#include "shell/MemoryGauges.h"
#include "shell/PieGauge.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStatusTipEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace telvor::test {
namespace {

using gui::Answer;
using gui::MainWindow;

QString samplePath() { return sourceDir() + QStringLiteral("/samples/family.ged"); }

// 1024 * 1024 bytes. The tests below write memory sizes in MiB, and 16384 of them come back as
// "16384.0 MB" in a gauge's tool tip.
constexpr quint64 MiB = 1048576;

// The memory status the gauges sample, as the test sets it.
class FixedMemory : public gui::MemoryStatusSource {
public:
    explicit FixedMemory(gui::MemoryStatus status) : status(status) {}
    // Hands out whatever the public field holds at the time of the call, so a test changes the
    // reading by assigning to status and sampling again.
    std::optional<gui::MemoryStatus> read() override { return status; }
    gui::MemoryStatus status;
};

// Physical memory and swap in MiB, the load worked out as the system reports it.
gui::MemoryStatus memoryStatus(quint64 total, quint64 available, quint64 swapTotal = 0, quint64 swapFree = 0)
{
    // The load is a whole percentage by integer division: 16384 total with 4096 available gives
    // 12288 * 100 / 16384 = 75. The total must not be zero, and the available amount must not
    // exceed it, since the subtraction is unsigned.
    return {total * MiB, available * MiB, swapTotal * MiB, swapFree * MiB, (total - available) * 100 / total};
}

class MainWindowTest : public ::testing::Test {
protected:
    // Runs after the window has been constructed but before it is first shown, so the files, the
    // memory source and the size are in place when a test body starts.
    void SetUp() override
    {
        // Tests work on a copy, because an organize file and its log are written into the same
        // scratch folder and the sample in the source tree must stay as it is.
        gedA = scratch.copyIn(samplePath());
        gedB = scratch.write(QStringLiteral("second.ged"),
                             "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Second/\n0 TRLR\n");
        // The machine's own memory must not decide what a test sees.
        window.memoryGauges().setSource(std::make_unique<FixedMemory>(memoryStatus(16384, 8192)));
        // A fixed size keeps the layout the same from run to run; the link test depends on pixel
        // positions inside the view.
        window.resize(960, 704);
        window.show();
    }

    // An organize file that names the given GEDCOM files.
    QString organizeFile(const QString &name, const QStringList &gedcoms)
    {
        // The file is built from a state of its own, so the window under test knows nothing of it
        // until a test opens the path.
        CustomTextTable table;
        table.rebuild();
        PendingLevel pending;
        OrganizeState state(table, pending);
        for (const QString &gedcom : gedcoms)
            state.AddGedcom(gedcom);
        state.UpdateGedcomNumbers();
        TElIniFile store;
        const QString path = scratch.path() + u'/' + name;
        store.setTextFile(path);
        // Despite its name, the call with "Set" puts the state into the store; save then writes
        // the store to the path given to setTextFile.
        state.LoadSetOrganizeInfo(store, QStringLiteral("Set"), QString());
        // EXPECT and not ASSERT, because a fatal googletest assertion returns without a value and
        // does not compile in a function that returns a string.
        EXPECT_TRUE(store.save().ok());
        return path;
    }

    // Lists the loaded GEDCOMs in row order, as file names without their folders, so comparisons
    // check both the content and the order of the list.
    QStringList gedcomFiles()
    {
        QStringList files;
        for (int row = 0; row < window.organize().gedcoms().count(); ++row)
            files.append(window.organize().GedcomFile(row));
        return files;
    }

    // The order of these members matters. The settings are emptied before the window is
    // constructed and can read them, and since destruction runs backwards, the window goes first,
    // while the dialogs it was given and the scratch folder still exist.
    FreshUserSettings freshSettings;
    ScratchDir scratch;
    QString gedA, gedB;
    ScriptedDialogs dialogs;
    MainWindow window{&dialogs};
};

TEST_F(MainWindowTest, StartsWithTheSampleAndShowsItsReport)
{
    window.start({samplePath()});
    // An unexpected question would be answered Yes by the empty script and pass unnoticed, so the
    // record is checked and printed on failure.
    EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.join(u'\n').toStdString();
    EXPECT_TRUE(window.hasReport());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("family.ged - Telvor"));
    EXPECT_EQ(window.statusText(), QStringLiteral("Done"));
    EXPECT_FALSE(window.reportView()->document()->find(QStringLiteral("The Totalis Report")).isNull());
    EXPECT_EQ(window.reportView()->currentSection(), QStringLiteral("H"));
    EXPECT_FALSE(window.action(QStringLiteral("reload"))->isEnabled());
    EXPECT_FALSE(window.action(QStringLiteral("stop"))->isEnabled());
    EXPECT_TRUE(window.action(QStringLiteral("new"))->isEnabled());
    saveScreenshot(window, QStringLiteral("main-window-sample"));
}

TEST_F(MainWindowTest, TheViewShowsTheAssembledReportAndItsLinksLeadToTheirSections)
{
    window.start({samplePath()});
    gui::ReportView *view = window.reportView();
    gui::ReportTextEdit *edit = view->textEdit();
    const SectionList &sections = window.report().sections();
    ASSERT_GT(sections.size(), 5);
    // The section bar counts sections, not pixels: value 0 is the first section and size - 1 the
    // last.
    EXPECT_EQ(view->sectionBar()->maximum(), sections.size() - 1);
    // Headings, the contents and the first person entry are on the first screen.
    for (const char *text : {"Table of Contents", "Index of Names", "Thomas Harlow", "Person ID is: I1."})
        EXPECT_FALSE(view->document()->find(QString::fromLatin1(text)).isNull()) << text;

    // A contents entry is a link: clicking it shows its section at the top.
    const QTextCursor found = view->document()->find(QStringLiteral("Index of Names"));
    QTextCursor middle(view->document());
    // Three characters into the match puts the point well inside the link; the very start of the
    // text could fall on its edge.
    middle.setPosition(found.selectionStart() + 3);
    const QPoint point = edit->cursorRect(middle).center();
    QTest::mouseMove(edit->viewport(), point);
    // Hovering is checked before the click: the one extra selection proves that the point lies on
    // a link, so a later failure concerns the jump and not the aim.
    ASSERT_EQ(edit->extraSelections().size(), 1) << "the link shows its hover look";
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, point);
    const QString index = view->currentSection();
    EXPECT_NE(index, QStringLiteral("H"));
    EXPECT_EQ(view->sectionBar()->value(), sections.SectionIndexOf(index));
    const QTextCursor top = edit->cursorForPosition(QPoint(0, 0));
    // The text also stands in the contents, so the search starts from the first visible character.
    // The match must be in the same paragraph as the point 30 pixels below the top edge, which
    // places the heading at the top of the view.
    EXPECT_EQ(view->document()->find(QStringLiteral("Index of Names"), top).block().blockNumber(),
              edit->cursorForPosition(QPoint(60, 30)).block().blockNumber())
        << "the heading is at the top";
    saveScreenshot(window, QStringLiteral("main-window-index"));

    // Dragging the scroll bar to its end shows the trailer.
    view->sectionBar()->setSliderPosition(sections.size() - 1);
    // SliderMove is the action Qt reports for a drag. It takes up the slider position set just
    // before, so the two calls together stand for the mouse.
    view->sectionBar()->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(view->currentSection(), QStringLiteral("B"));
    EXPECT_EQ(view->lastShown(), sections.size() - 1);
}

TEST_F(MainWindowTest, StartsEmptyWithTheReadyTexts)
{
    window.start({});
    EXPECT_FALSE(window.hasReport());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Telvor"));
    // The view is not blank without a report: it holds at least four paragraphs of text although
    // hasReport is false.
    EXPECT_GE(window.reportView()->document()->blockCount(), 4);
    EXPECT_FALSE(window.reportView()->sectionBar()->isVisible());
    EXPECT_FALSE(window.action(QStringLiteral("new"))->isEnabled());
    saveScreenshot(window, QStringLiteral("main-window-empty"));
}

TEST_F(MainWindowTest, OrganizeFileAndTwoGedcomsOnTheCommandLineLoadOnce)
{
    const QString tlv = organizeFile(QStringLiteral("set.tlv"), {gedA});
    // Counts how often the first section is shown. Loading three arguments one by one would show
    // it several times; one shared run shows it once.
    int runs = 0;
    QObject::connect(window.reportView(), &gui::ReportView::sectionShown, [&](const QString &id) {
        if (id == u"H")
            ++runs;
    });
    window.start({gedA, tlv, gedB});
    // Pass 1 takes the organize file (with the first GEDCOM), pass 2 finds that one already there.
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("File \"") + gedA +
                                    QStringLiteral("\" is already included and will not be included again. Continue "
                                                   "processing other files?"));
    // The organize file's GEDCOM comes first and the extra one after it. The first GEDCOM was
    // named twice, directly and inside the organize file, but is listed once.
    EXPECT_EQ(gedcomFiles(), (QStringList{QStringLiteral("family.ged"), QStringLiteral("second.ged")}));
    EXPECT_EQ(window.organizeFile(), tlv);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("set.tlv - Telvor"));
    EXPECT_EQ(runs, 1);
    // The log lies beside the organize file, under its full name with ".log" added: set.tlv gives
    // set.tlv.log.
    const QString log = QString::fromUtf8(readAll(tlv + QStringLiteral(".log")));
    EXPECT_TRUE(log.contains(QStringLiteral("Telvor Organize file: ") + tlv));
    EXPECT_TRUE(log.contains(QStringLiteral("Input file 2: ")));
    EXPECT_TRUE(log.contains(QStringLiteral("Total processing time: ")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\nTotal memory used: [0-9,]+ KB\\.\r?\n")).match(log).hasMatch()) << log.toStdString();
}

// The gauges sit at the right of the status bar and turn red past their critical values; once one has,
// the organize log's memory line and the report's trailer say the run was redlined.
TEST_F(MainWindowTest, MemoryGaugesShowAndRedlineTheRun)
{
    auto *ram = window.statusBar()->findChild<gui::PieGauge *>(QStringLiteral("ramGauge"));
    auto *swap = window.statusBar()->findChild<gui::PieGauge *>(QStringLiteral("swapGauge"));
    ASSERT_TRUE(ram && swap);
    auto owned = std::make_unique<FixedMemory>(memoryStatus(16384, 4096, 2048, 1024));
    // The window takes ownership of the source, so a reference is kept to change the reading
    // later. It stays valid as long as the gauges keep this source.
    FixedMemory &memory = *owned;
    window.memoryGauges().setSource(std::move(owned));
    // Takes a sample at once, so the test need not wait for a timer.
    window.memoryGauges().PerformTimerActivities();
    EXPECT_TRUE(ram->isVisible());
    EXPECT_TRUE(swap->isVisible());
    EXPECT_EQ(ram->text(), QStringLiteral("75%"));
    // Used memory is the total less what is available: 16384 - 4096 = 12288.
    EXPECT_EQ(ram->toolTip(), QStringLiteral("RAM: 12288.0 MB used of 16384.0 MB"));
    EXPECT_GT(swap->x(), ram->x());
    EXPECT_GT(ram->x(), window.statusBar()->findChild<QProgressBar *>()->x());
    saveScreenshot(*window.statusBar(), QStringLiteral("status-bar-memory"));
    // The two patterns exclude each other: this one wants the line to end right after the full
    // stop, the next one wants the word "Redlined" there. Both accept either kind of line ending.
    const QRegularExpression calmLine(QStringLiteral("\\nTotal memory used: [0-9,]+ KB\\.\\r?\\n"));
    const QRegularExpression redlinedLine(QStringLiteral("\\nTotal memory used: [0-9,]+ KB\\. Redlined\\r?\\n"));
    const QString calm = organizeFile(QStringLiteral("calm.tlv"), {gedA});
    window.start({calm});
    EXPECT_TRUE(calmLine.match(QString::fromUtf8(readAll(calm + QStringLiteral(".log")))).hasMatch());

    // The swap gauge passes 90 while the RAM gauge stays at its 95.
    memory.status = memoryStatus(100, 5, 2000, 1050);
    window.memoryGauges().PerformTimerActivities();
    EXPECT_EQ(ram->text(), QStringLiteral("95%"));
    // The reading is (100 - 5) * 100 / 100 = 95, exactly the critical value, and the colour is
    // still the normal one: a gauge turns red above its limit, not at it.
    EXPECT_EQ(ram->fillColor(), ram->palette().color(QPalette::Highlight));
    EXPECT_EQ(swap->text(), QStringLiteral("94%"));
    EXPECT_EQ(swap->fillColor(), QColor(Qt::red));
    saveScreenshot(*window.statusBar(), QStringLiteral("status-bar-memory-redlined"));
    EXPECT_TRUE(window.memoryGauges().redlined());

    memory.status = memoryStatus(16384, 4096, 2048, 1024); // calm again; the run stays redlined
    window.memoryGauges().PerformTimerActivities();
    // The colour follows the latest sample, while the redlined mark outlives it; the log written
    // below still carries the word.
    EXPECT_EQ(swap->fillColor(), swap->palette().color(QPalette::Highlight));
    // A second organize file gives the second run a log of its own, apart from the calm one
    // checked above.
    const QString busy = organizeFile(QStringLiteral("busy.tlv"), {gedA});
    window.OpenFiles({busy}, false);
    const QString log = QString::fromUtf8(readAll(busy + QStringLiteral(".log")));
    EXPECT_TRUE(redlinedLine.match(log).hasMatch()) << log.toStdString();
    // The trailer is section B, which has to be shown before the view's document can be searched
    // for it.
    window.reportView()->ShowSection(QStringLiteral("B"));
    EXPECT_FALSE(window.reportView()->document()->find(QRegularExpression(QStringLiteral("Memory use: [0-9,]+ KB\\. Redlined"))).isNull());
}

TEST_F(MainWindowTest, ASecondOrganizeFileIsRefusedAndTheFirstIsProcessed)
{
    const QString first = organizeFile(QStringLiteral("first.tlv"), {gedA});
    const QString second = organizeFile(QStringLiteral("second.tlv"), {gedB});
    window.start({first, second});
    ASSERT_EQ(dialogs.asked.size(), 1);
    // The script is empty, so the question is answered Yes: the second file is dropped, together
    // with the GEDCOM it names, and the first is processed.
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("Only one Telvor file can be loaded. second.tlv will be ignored.  Continue?"));
    EXPECT_EQ(window.organizeFile(), first);
    EXPECT_EQ(gedcomFiles(), QStringList{QStringLiteral("family.ged")});
    EXPECT_TRUE(window.hasReport());
}

TEST_F(MainWindowTest, NoToASecondOrganizeFileStopsTheWholeOpen)
{
    const QString first = organizeFile(QStringLiteral("first.tlv"), {gedA});
    const QString second = organizeFile(QStringLiteral("second.tlv"), {gedB});
    dialogs.answers = {Answer::No};
    // No refuses more than the second organize file: the call returns false, and neither the first
    // one nor the GEDCOM after it is loaded.
    EXPECT_FALSE(window.OpenFiles({first, second, gedB}, false));
    EXPECT_FALSE(window.hasReport());
}

TEST_F(MainWindowTest, QuotedNamesAreTakenWithoutTheirQuotes)
{
    // Quotes that arrive as part of an argument are stripped before the file is looked for; left
    // in place, they would lead to a question about a missing file.
    window.start({u'"' + gedA + u'"'});
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(gedcomFiles(), QStringList{QStringLiteral("family.ged")});
    EXPECT_TRUE(window.hasReport());
}

TEST_F(MainWindowTest, AFileWithAnotherExtensionIsReadOnlyWhenTheUserSaysSo)
{
    // The content is a valid GEDCOM, so the extension is the one thing that can raise the
    // question.
    const QString txt = scratch.write(QStringLiteral("notes.txt"), readAll(gedB));
    dialogs.answers = {Answer::No};
    window.start({txt, gedA});
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0],
              QStringLiteral("File notes.txt does not have a \".tlv\" or \".ged\" extension.  Read it anyway?"));
    EXPECT_EQ(gedcomFiles(), QStringList{QStringLiteral("family.ged")}) << "No skips that file only";
    EXPECT_TRUE(window.hasReport());

    dialogs.asked.clear();
    dialogs.answers = {Answer::Yes};
    window.OpenFiles({txt}, false);
    // This open replaces the list: family.ged from the first part of the test is gone. Adding to
    // the list goes through addGedcomsWithDialog instead.
    EXPECT_EQ(gedcomFiles(), QStringList{QStringLiteral("notes.txt")});
}

TEST_F(MainWindowTest, AMissingFileAsksAndNoStopsBeforeAnythingIsRead)
{
    dialogs.answers = {Answer::No};
    const QString missing = scratch.path() + QStringLiteral("/gone.ged");
    // The missing file is named first and the good one second, so No must also keep the good one
    // from being read.
    EXPECT_FALSE(window.OpenFiles({missing, gedA}, false));
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("File \"") + missing +
                                    QStringLiteral("\" does not exist and will be ignored. Continue processing other files?"));
    EXPECT_FALSE(window.hasReport());
}

TEST_F(MainWindowTest, NewWithUnsavedChangesAsksAndCancelKeepsEverything)
{
    const QString tlv = organizeFile(QStringLiteral("set.tlv"), {gedA});
    window.start({tlv});
    ASSERT_TRUE(window.hasReport());
    // The enabled state of the Save action stands for unsaved changes, so switching it on makes
    // newReport ask without a real edit.
    window.action(QStringLiteral("save"))->setEnabled(true); // an edit not saved yet

    dialogs.answers = {Answer::Cancel};
    window.newReport();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("Save changes to set.tlv? [Yes/No/Cancel]"));
    EXPECT_EQ(window.organizeFile(), tlv);
    EXPECT_EQ(gedcomFiles(), QStringList{QStringLiteral("family.ged")});
    EXPECT_TRUE(window.hasReport());

    // Cancel has left the changes unsaved, so the second call can ask again; No then drops the
    // files and the organize file's name.
    dialogs.answers = {Answer::No};
    window.newReport();
    EXPECT_TRUE(window.organizeFile().isEmpty());
    EXPECT_TRUE(gedcomFiles().isEmpty());
    EXPECT_FALSE(window.hasReport());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Telvor"));
}

TEST_F(MainWindowTest, ClosingDuringProcessingStopsInsteadAndClosesAfterwards)
{
    bool triedToClose = false;
    // The hook is called during processing, which gives the test a place to act in the middle of a
    // run. The flag limits it to the first busy call.
    window.setMilestoneHook([&] {
        if (!triedToClose && window.isBusy()) {
            triedToClose = true;
            // QWidget::close returns false when the window refuses the close event. The refusal
            // also stops the run, as the message checked below says.
            EXPECT_FALSE(window.close());
        }
    });
    window.start({gedA});
    ASSERT_TRUE(triedToClose);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isBusy());
    gui::StillProcessingWindow *wait = window.stillProcessingWindow();
    EXPECT_TRUE(wait->isVisible());
    EXPECT_EQ(wait->windowTitle(), QStringLiteral("Stopping..."));
    EXPECT_TRUE(wait->message().startsWith(QStringLiteral("Stopped Processing at")));
    EXPECT_FALSE(window.reportView()->document()->find(wait->message()).isNull()) << "the report repeats it";
    saveScreenshot(*wait, QStringLiteral("still-processing-stopped"));

    // The hook refers to a local variable of this test, so it is taken out before the window is
    // closed for good.
    window.setMilestoneHook({});
    EXPECT_TRUE(window.close());
}

TEST_F(MainWindowTest, CommandsWhileBusyShowTheStillProcessingWindow)
{
    bool refused = false;
    window.setMilestoneHook([&] {
        if (!refused && window.isBusy()) {
            refused = true;
            // Both commands are tried in the middle of the run. Had the first gone through, its
            // open dialog would be in the record, which must stay empty.
            window.openWithDialog();
            window.toggleEveryoneElse();
        }
    });
    window.start({gedA});
    ASSERT_TRUE(refused);
    EXPECT_TRUE(dialogs.asked.isEmpty()) << "no dialog opened while busy";
    gui::StillProcessingWindow *wait = window.stillProcessingWindow();
    EXPECT_TRUE(wait->isVisible());
    EXPECT_EQ(wait->windowTitle(), QStringLiteral("Processing Completed"));
    EXPECT_EQ(wait->message(), QStringLiteral("Thanks for waiting."));
    EXPECT_TRUE(window.hasReport());
}

TEST_F(MainWindowTest, WhileBusyThePointerOverStopIsTheArrowWithTheHourglass)
{
    QWidget *stop = window.findChild<QToolBar *>(QStringLiteral("mainToolbar"))->widgetForAction(window.action(QStringLiteral("stop")));
    ASSERT_TRUE(stop);
    QList<Qt::CursorShape> seen;
    // Reads the application-wide override cursor and reports the plain arrow when none is set, so
    // a missing busy state shows up as a wrong shape and not as a crash.
    const auto shape = [] { return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor; };
    window.setMilestoneHook([&] {
        if (!seen.isEmpty() || !window.isBusy())
            return;
        seen.append(shape());
        QEvent enter(QEvent::Enter);
        // Enter and Leave are sent straight to the tool button, so the result does not depend on
        // where the real pointer is.
        QApplication::sendEvent(stop, &enter);
        seen.append(shape());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(stop, &leave);
        seen.append(shape());
    });
    window.start({gedA});
    // Three readings from one milestone: the hourglass, the arrow with the hourglass while over
    // Stop, and the hourglass again after leaving.
    EXPECT_EQ(seen, (QList<Qt::CursorShape>{Qt::WaitCursor, Qt::BusyCursor, Qt::WaitCursor}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy state has ended";
}

TEST_F(MainWindowTest, SaveAsNamesTheOrganizeFileAndTheStatusKeepsSaved)
{
    window.start({gedA});
    // An empty name is what a cancelled save dialog returns; the status then says so and no
    // organize file is named.
    dialogs.fileToSave = QString();
    window.saveAs();
    EXPECT_EQ(window.statusText(), QStringLiteral("Not Saved"));

    dialogs.fileToSave = scratch.path() + QStringLiteral("/mine.tlv");
    window.saveAs();
    EXPECT_EQ(window.statusText(), QStringLiteral("Saved"));
    EXPECT_EQ(window.organizeFile(), dialogs.fileToSave);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("mine.tlv - Telvor"));
    EXPECT_TRUE(QFile::exists(dialogs.fileToSave));

    // Qt sends status tips as the pointer moves over controls, with an empty text where there is
    // no hint. The empty one must not wipe out the result of the save.
    QStatusTipEvent empty{QString()};
    QApplication::sendEvent(&window, &empty);
    EXPECT_EQ(window.statusText(), QStringLiteral("Saved")) << "a control without a hint leaves it";
    QStatusTipEvent hint{QStringLiteral("Open GEDCOM or Telvor files")};
    QApplication::sendEvent(&window, &hint);
    EXPECT_EQ(window.statusText(), QStringLiteral("Open GEDCOM or Telvor files"));
}

TEST_F(MainWindowTest, AddingAGedcomKeepsTheFilesLoaded)
{
    window.start({gedA});
    dialogs.filesToOpen = {gedB};
    window.addGedcomsWithDialog();
    EXPECT_EQ(gedcomFiles(), (QStringList{QStringLiteral("family.ged"), QStringLiteral("second.ged")}));
    // Without an organize file the title lists the GEDCOMs, in row order.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("family.ged, second.ged - Telvor"));
    EXPECT_TRUE(window.hasReport());
}

TEST_F(MainWindowTest, TheUsersSettingsAreKeptForTheNextRun)
{
    window.start({gedA});
    window.action(QStringLiteral("allTags"))->trigger(); // to Selected Tags
    ASSERT_FALSE(window.report().output().allTags());
    const QString folder = QFileInfo(gedA).absolutePath();
    EXPECT_EQ(window.userSettings().openSaveDir(), folder);
    EXPECT_EQ(window.recentFiles(), QStringList{gedA});
    // What the last run's organize state left in the settings is cleared at exit.
    const std::shared_ptr<QSettings> settings = gui::UserSettings::open();
    // Planted by hand through a second settings object, and synced so that it is stored before the
    // window closes. The next window must not find it.
    settings->setValue(QStringLiteral("Software/Telvor/OrganizeInfoLastProcessed/BackHist/Prev0"), QStringLiteral("old.ged"));
    settings->sync();
    window.resize(700, 500);
    ASSERT_TRUE(window.close());

    ScriptedDialogs moreDialogs;
    // A second window in the same process stands for the next run: it starts from the settings
    // that closing the first one left behind.
    MainWindow next(&moreDialogs);
    EXPECT_EQ(next.recentFiles(), QStringList{gedA});
    EXPECT_FALSE(next.report().output().allTags());
    EXPECT_FALSE(next.action(QStringLiteral("allTags"))->isChecked());
    EXPECT_EQ(next.size(), QSize(700, 500));
    settings->sync();
    EXPECT_FALSE(settings->contains(QStringLiteral("Software/Telvor/OrganizeInfoLastProcessed/BackHist/Prev0")));
    // Recent files are written newest last: the newest has the highest number.
    next.OpenFiles({gedB}, false);
    settings->sync();
    EXPECT_EQ(settings->value(QStringLiteral("Software/Telvor/RecentFiles/File2")).toString(), gedB);
    EXPECT_EQ(settings->value(QStringLiteral("Software/Telvor/RecentFiles/File1")).toString(), gedA);
}

TEST_F(MainWindowTest, ASavedWindowLargerThanTheDesktopOpensWithinIt)
{
    const QRect desktop = window.screen()->availableGeometry();
    gui::UserSettings settings;
    // Writes the placement straight into the settings. On a desktop 800 wide starting at 0, this
    // is left 699 and width 1300, which must come back as left 0 and width 800.
    settings.saveWindow(QRect(desktop.right() - 100, 40, desktop.width() + 500, 300), 0);
    ScriptedDialogs moreDialogs;
    MainWindow next(&moreDialogs);
    EXPECT_EQ(next.width(), desktop.width());
    EXPECT_EQ(next.geometry().left(), desktop.left()) << "moved left so that its right edge is on the desktop";
    EXPECT_EQ(next.height(), 435) << "no lower than the window's least height";
}

} // namespace
} // namespace telvor::test
