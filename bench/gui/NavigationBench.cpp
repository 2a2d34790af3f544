// The desktop program's navigation over the generated file (TELVOR_BENCH_MB megabytes, 100 by
// default, about 570,000 people): filling the contents tree after the load, expanding each of its
// top-level items, and a find for a text the report does not hold, which writes every section
// into the find buffer on as many threads as the processor runs. The load itself runs once, before the first measurement.
// Counters: items (tree items), sections, slowest_expand_ms, expanded_rows.
#include "GedcomGenerator.h"
#include "gui/GuiBenchSupport.h"

#include "navigation/FindCommands.h"
#include "report/AssembledReport.h"
#include "report/ReportOutline.h"
#include "report/ReportView.h"
#include "shell/MainWindow.h"
#include "tree/ContentsTreeView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace telvor;

struct LoadedWindow {
    QTemporaryDir dir;
    bench::SilentDialogs dialogs;
    std::unique_ptr<gui::MainWindow> window;
    bool ok = false;
};

// Made at the first measurement and freed before the application ends.
std::unique_ptr<LoadedWindow> theWindow;

LoadedWindow &loaded()
{
    if (!theWindow) {
        theWindow = std::make_unique<LoadedWindow>();
        LoadedWindow &made = *theWindow;
        const QString source = bench::benchmarkInputFile();
        const QString path = made.dir.filePath(QStringLiteral("navigate.ged"));
        if (!QFile::link(QFileInfo(source).absoluteFilePath(), path))
            return made;
        made.window = std::make_unique<gui::MainWindow>(&made.dialogs);
        made.window->resize(960, 704);
        made.window->show();
        made.window->start({path});
        made.ok = made.window->hasReport();
    }
    return *theWindow;
}

// The loaded window, or null after marking the benchmark skipped.
LoadedWindow *loadedOrSkip(benchmark::State &state)
{
    LoadedWindow &w = loaded();
    if (w.ok)
        return &w;
    state.SkipWithError("the generated file did not load");
    return nullptr;
}

void BM_ContentsTreeFill(benchmark::State &state)
{
    LoadedWindow *loadedWindow = loadedOrSkip(state);
    if (!loadedWindow)
        return;
    LoadedWindow &w = *loadedWindow;
    gui::ContentsTreeView &tree = w.window->navigation().tree();
    const ReportOutline *outline = w.window->report().outline();
    for (auto _ : state) {
        // What follows a load: the tree filled, the histories checked, the first screen painted.
        w.window->navigation().reportShown();
        tree.repaint();
    }
    state.counters["items"] = double(tree.contents().itemCount());
    state.counters["sections"] = double(outline->sections().size());
}

void BM_ContentsTreeExpandEachTopItem(benchmark::State &state)
{
    LoadedWindow *loadedWindow = loadedOrSkip(state);
    if (!loadedWindow)
        return;
    LoadedWindow &w = *loadedWindow;
    gui::ContentsTreeView &tree = w.window->navigation().tree();
    double slowest = 0;
    int rows = 0;
    for (auto _ : state) {
        tree.collapseAll();
        const int top = tree.contents().rowCount();
        for (int row = 0; row < top; ++row) {
            const QModelIndex index = tree.contents().index(row, 0);
            QElapsedTimer timer;
            timer.start();
            tree.expand(index);
            tree.scrollTo(tree.contents().index(tree.contents().rowCount(index) - 1, 0, index));
            tree.repaint();
            slowest = std::max(slowest, timer.nsecsElapsed() / 1e6);
            rows = std::max(rows, tree.contents().rowCount(index));
        }
    }
    state.counters["slowest_expand_ms"] = slowest;
    state.counters["expanded_rows"] = rows;
}

void BM_FindNothingInTheWholeReport(benchmark::State &state)
{
    LoadedWindow *loadedWindow = loadedOrSkip(state);
    if (!loadedWindow)
        return;
    LoadedWindow &w = *loadedWindow;
    gui::FindCommands &find = w.window->navigation().find();
    const SectionList &sections = w.window->report().sections();
    for (auto _ : state) {
        w.window->reportView()->ShowSection(QStringLiteral("H"));
        if (find.find(QStringLiteral("Zyxwvut nowhere"), {}))
            state.SkipWithError("found a text the report should not hold");
    }
    state.counters["sections"] = double(sections.size());
}

BENCHMARK(BM_ContentsTreeFill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ContentsTreeExpandEachTopItem)->Unit(benchmark::kMillisecond)->Iterations(1);
// The search writes on threads of its own: the processor time is the whole process's.
BENCHMARK(BM_FindNothingInTheWholeReport)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return telvor::bench::runOffscreenBenchmarks(argc, argv, [] { theWindow.reset(); });
}
