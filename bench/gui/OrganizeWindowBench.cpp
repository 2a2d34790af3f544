// Opening the Organize window and switching its pages with the full tag table shown and a
// Families list of 1,000 rows: each must stay well under 0.2 s. Runs offscreen.
#include "organize/OrganizeWindow.h"
#include "shell/MainWindow.h"
#include "gui/GuiBenchSupport.h"

#include <QApplication>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using telvor::gui::Answer;
using telvor::gui::MainWindow;
using telvor::gui::OrganizeWindow;

constexpr int FamilyRows = 1000;

// A main window with a file of 1,000 people loaded, each heading a family row, and every tag shown.
struct Setup {
    QTemporaryDir dir;
    telvor::bench::SilentDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    OrganizeWindow *organize = nullptr;

    Setup()
    {
        const QString path = dir.path() + QStringLiteral("/families.ged");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("0 HEAD\n1 CHAR UTF-8\n");
        for (int i = 1; i <= FamilyRows; ++i)
            file.write(QStringLiteral("0 @I%1@ INDI\n1 NAME Person%1 /Surname%2/\n").arg(i).arg(i % 97).toUtf8());
        file.write("0 TRLR\n");
        file.close();
        window = std::make_unique<MainWindow>(&dialogs);
        window->resize(960, 704);
        window->show();
        window->start({path});
        for (int i = 1; i <= FamilyRows; ++i)
            window->organize().AddToOrganizeFamiliesList(QStringLiteral("1@I%1@").arg(i));
        window->organize().SetShowUnused(true);
        organize = window->organizeWindow();
        organize->stateChanged();
        QCoreApplication::processEvents();
    }

    // Shown, laid out and painted.
    void paint()
    {
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(organize->grab());
    }
};

// Made on first use and freed before the application object goes.
std::unique_ptr<Setup> g_setup;

Setup &setup()
{
    if (!g_setup)
        g_setup = std::make_unique<Setup>();
    return *g_setup;
}

void addCounts(benchmark::State &state)
{
    state.counters["tags"] = setup().window->organize().tags().count();
    state.counters["families"] = setup().window->organize().families().count();
}

void BM_OpenOrganizeWindow(benchmark::State &state)
{
    Setup &s = setup();
    const auto page = OrganizeWindow::Page(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        s.organize->hide();
        s.organize->pages()->setCurrentIndex(page);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        s.window->showOrganize();
        s.paint();
    }
    addCounts(state);
}
BENCHMARK(BM_OpenOrganizeWindow)
    ->Arg(OrganizeWindow::GedcomsPageIndex)
    ->Arg(OrganizeWindow::FamiliesPageIndex)
    ->Arg(OrganizeWindow::TagsPageIndex)
    ->Arg(OrganizeWindow::ReportPageIndex)
    ->Unit(benchmark::kMillisecond);

void BM_SwitchOrganizePage(benchmark::State &state)
{
    Setup &s = setup();
    s.window->showOrganize();
    const int page = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        s.organize->pages()->setCurrentIndex(page == 0 ? 1 : 0);
        s.paint();
        state.ResumeTiming();
        s.organize->pages()->setCurrentIndex(page);
        s.paint();
    }
    addCounts(state);
}
BENCHMARK(BM_SwitchOrganizePage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// An edit on a page refreshes every list: the cost of one family check box click.
void BM_FamilyCheckRefresh(benchmark::State &state)
{
    Setup &s = setup();
    s.window->showOrganize();
    s.organize->pages()->setCurrentIndex(OrganizeWindow::FamiliesPageIndex);
    bool checked = false;
    for (auto _ : state) {
        s.window->organize().SetFamilyChecked(500, checked);
        checked = !checked;
        s.organize->stateChanged();
        s.paint();
    }
    addCounts(state);
}
BENCHMARK(BM_FamilyCheckRefresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return telvor::bench::runOffscreenBenchmarks(argc, argv, [] { g_setup.reset(); });
}
