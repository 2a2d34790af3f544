// The desktop program's report view on a large file, driven offscreen as a user would drive it: the
// file is opened in a main window once (TELVOR_BENCH_FILE, or the generated file of TELVOR_BENCH_MB),
// then each benchmark measures one thing the user waits for — the first screen after the load, a
// drag of the scroll bar's thumb to a section, scrolling by lines and pages for a while (how long:
// TELVOR_VIEW_SCROLL_SECONDS, 60 unless set) with the memory held sampled as it goes.
#include "GedcomGenerator.h"
#include "gui/GuiBenchSupport.h"

#include "report/AssembledReport.h"
#include "report/ReportTextEdit.h"
#include "report/ReportView.h"
#include "shell/MainWindow.h"
#include "shell/UserDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

using telvor::gui::MainWindow;
using telvor::gui::ReportView;

// The resident memory of the process now, in megabytes (VmRSS).
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The window with the file loaded, made at the first use; what the load itself took.
struct LoadedWindow {
    telvor::bench::SilentDialogs dialogs{telvor::gui::Answer::No};
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
    double loadSeconds = 0;
    double readingSeconds = 0;      // until the report's generation began
    double firstScreenSeconds = 0;  // from the end of the load (the report assembled) to the first painted screen
    double afterReadingSeconds = 0; // from the end of reading to the first painted screen
    double residentAfterLoad = 0;
    qint64 longestEventGap = 0; // nanoseconds between two runs of window events during the load
    QString longestGapPhase;
    int sections = 0;
    bool ok = false;
    // The moments of the load, from its start; the window's hooks write them for as long as it lives.
    QElapsedTimer clock;
    qint64 readingEnded = -1;
    qint64 assembled = -1;
    qint64 shown = -1;
    qint64 lastEvents = 0;

    LoadedWindow()
    {
        const QString source = telvor::bench::benchmarkInputFile();
        // The log goes beside the input: read a link to the file in a folder of our own.
        const QString path = dir.filePath(QStringLiteral("view.ged"));
        if (!QFile::link(QFileInfo(source).absoluteFilePath(), path))
            return;
        window = std::make_unique<MainWindow>(&dialogs);
        window->resize(960, 704);
        window->show();
        window->setMilestoneHook([this] {
            const qint64 now = clock.nsecsElapsed();
            if (readingEnded < 0 && window->statusText().contains(QStringLiteral("Generating Report")))
                readingEnded = now;
            // Stop and painting wait at most this long: window events run only at the milestones.
            if (now - lastEvents > longestEventGap) {
                longestEventGap = now - lastEvents;
                longestGapPhase = window->statusText();
            }
            lastEvents = now;
        });
        ReportView *view = window->reportView();
        // The assembly hands the report to the window, which shows its first section and paints.
        const QMetaObject::Connection firstShown = QObject::connect(view, &ReportView::sectionShown, view, [this, view] {
            if (shown >= 0)
                return;
            view->textEdit()->viewport()->repaint();
            shown = clock.nsecsElapsed();
        });
        window->report().setShowReport([this, w = window.get()] {
            assembled = clock.nsecsElapsed();
            w->reportView()->setSource(&w->report());
            w->reportView()->setFrozen(false);
            w->reportView()->ShowSection(QStringLiteral("H"));
        });
        clock.start();
        window->start({path});
        loadSeconds = clock.nsecsElapsed() / 1e9;
        window->setMilestoneHook({});
        QObject::disconnect(firstShown);
        ok = window->hasReport() && shown >= 0 && assembled >= 0;
        if (!ok)
            return;
        readingSeconds = readingEnded / 1e9;
        firstScreenSeconds = (shown - assembled) / 1e9;
        afterReadingSeconds = (shown - readingEnded) / 1e9;
        sections = window->report().sections().size();
        residentAfterLoad = residentMegabytes();
    }
};

// Made at the first use and destroyed before the application object.
std::unique_ptr<LoadedWindow> theLoadedWindow;

// The loaded window, or null after marking the benchmark as skipped when the file gave no report.
LoadedWindow *loaded(benchmark::State &state)
{
    if (!theLoadedWindow)
        theLoadedWindow = std::make_unique<LoadedWindow>();
    if (theLoadedWindow->ok)
        return theLoadedWindow.get();
    state.SkipWithError("the benchmark file did not load into a report");
    return nullptr;
}

// The view painted, and the window's events run as the program's event loop runs them between two
// moves of the user (deferred deletions and caches' timers included).
void paint(ReportView &view)
{
    view.textEdit()->viewport()->repaint();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The load as the window runs it, and the first screen once the report is assembled.
void BM_ViewFirstScreenAfterLoad(benchmark::State &state)
{
    LoadedWindow *loadedWindow = loaded(state);
    if (!loadedWindow)
        return;
    LoadedWindow &w = *loadedWindow;
    ReportView &view = *w.window->reportView();
    // Showing the first section again, painted, as a later "H" (Ctrl+Home) does.
    for (auto _ : state) {
        view.ShowSection(QStringLiteral("H"));
        paint(view);
    }
    state.counters["load_s"] = w.loadSeconds;
    state.counters["reading_s"] = w.readingSeconds;
    state.counters["after_reading_s"] = w.afterReadingSeconds;
    state.counters["first_screen_s"] = w.firstScreenSeconds;
    state.counters["sections"] = w.sections;
    state.counters["rss_MB"] = w.residentAfterLoad;
    state.counters["longest_event_gap_ms"] = w.longestEventGap / 1e6;
    state.SetLabel("longest gap ending in: " + w.longestGapPhase.toStdString());
}

// The thumb dragged to positions spread over the whole report: each shows its section, painted.
void BM_ViewDragToSection(benchmark::State &state)
{
    LoadedWindow *loadedWindow = loaded(state);
    if (!loadedWindow)
        return;
    LoadedWindow &w = *loadedWindow;
    ReportView &view = *w.window->reportView();
    QScrollBar *bar = view.sectionBar();
    constexpr int Positions = 97; // prime, so that the positions do not repeat a pattern of the report
    int step = 0;
    double slowest = 0;
    QString slowestSection;
    QElapsedTimer clock;
    for (auto _ : state) {
        const int position = int(qint64(w.sections - 1) * ((step++ * 37) % Positions) / (Positions - 1));
        clock.start();
        bar->setSliderPosition(position);
        bar->triggerAction(QAbstractSlider::SliderMove);
        paint(view);
        const double milliseconds = clock.nsecsElapsed() / 1e6;
        if (milliseconds > slowest) {
            slowest = milliseconds;
            slowestSection = view.currentSection();
        }
    }
    state.counters["slowest_ms"] = slowest;
    state.SetLabel("slowest: " + slowestSection.toStdString());
    state.counters["blocks_held"] = view.document()->blockCount();
}

// Scrolling by lines and by pages for a while; the memory held is sampled as it goes. Reading on
// moves mostly down through new sections; back and forth pages over the same sections again and again.
void BM_ViewScrollForAMinute(benchmark::State &state)
{
    // A pattern of a user reading on: lines down, a page down now and then, back up a little.
    static constexpr int readingOn[] = {3, 3, 3, 3, 3, 3, 3, 3, 20, 20, -3, -3, -3, -20, 20, 20};
    static constexpr int backAndForth[] = {20, 20, 20, 20, 20, 20, 20, 20, -20, -20, -20, -20, -20, -20, -20, -20};
    const int *pattern = state.range(0) == 0 ? readingOn : backAndForth;
    LoadedWindow *loadedWindow = loaded(state);
    if (!loadedWindow)
        return;
    LoadedWindow &w = *loadedWindow;
    const int seconds = qEnvironmentVariableIsSet("TELVOR_VIEW_SCROLL_SECONDS")
                            ? qEnvironmentVariableIntValue("TELVOR_VIEW_SCROLL_SECONDS")
                            : 60;
    ReportView &view = *w.window->reportView();
    QScrollBar *bar = view.sectionBar();
    bar->setSliderPosition(w.sections / 3);
    bar->triggerAction(QAbstractSlider::SliderMove);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        double startMegabytes = 0;
        double mostMegabytes = 0;
        double slowest = 0;
        qint64 scrolls = 0;
        int mostBlocks = 0;
        QElapsedTimer step;
        while (clock.elapsed() < seconds * 1000) {
            for (int i = 0; i < 16; ++i) {
                const int move = pattern[i];
                step.start();
                if (move == 20 || move == -20)
                    view.scrollPages(move > 0 ? 1 : -1);
                else
                    view.scrollLines(move);
                paint(view);
                slowest = std::max(slowest, step.nsecsElapsed() / 1e6);
                ++scrolls;
                mostBlocks = std::max(mostBlocks, view.document()->blockCount());
            }
            const double now = residentMegabytes();
            // The first seconds settle the caches of fonts and layout; the memory is watched after them.
            if (startMegabytes == 0 && clock.elapsed() > 2000)
                startMegabytes = now;
            mostMegabytes = std::max(mostMegabytes, now);
        }
        state.counters["scrolls"] = double(scrolls);
        state.counters["slowest_ms"] = slowest;
        state.counters["rss_start_MB"] = startMegabytes;
        state.counters["rss_end_MB"] = residentMegabytes();
        state.counters["rss_most_MB"] = mostMegabytes;
        state.counters["most_blocks"] = mostBlocks;
        state.counters["sections_passed"] = bar->value() - w.sections / 3;
        state.counters["locations"] = double(view.output().locations().size());
        state.counters["formats"] = double(view.document()->allFormats().size());
    }
}

} // namespace

BENCHMARK(BM_ViewFirstScreenAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ViewDragToSection)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ViewScrollForAMinute)->Unit(benchmark::kSecond)->Iterations(1)->ArgName("back_and_forth")->Arg(0)->Arg(1);

// The widgets need an application object; without a display they draw offscreen.
int main(int argc, char **argv)
{
    return telvor::bench::runOffscreenBenchmarks(argc, argv, [] { theLoadedWindow.reset(); });
}
