// How long the window would wait for its events during a whole load: the driver runs on the window's
// thread and lets events through only at its progress and stop checks, so the longest time between two
// of them is the longest the window freezes and a stop waits. The load is the desktop program's (the
// file's first person heads the report, every step up to the assembled outline). Each gap is measured
// in wall time and in the thread's CPU time (steady when the machine is busy). With
// TELVOR_BENCH_GAP_TRACE set, the longest gaps are printed with the call stacks at both ends.
#include "GedcomGenerator.h"

#include "organize/OrganizeState.h"
#include "process/ModelPersonNames.h"
#include "process/OrganizeGedcomRows.h"
#include "process/OrganizeReportSteps.h"
#include "process/ProcessingDriver.h"
#include "process/ReportAssembly.h"
#include "texts/CustomTextTable.h"
#include "texts/PendingLevel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

qint64 threadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// One stretch between two runs of window events.
struct Gap {
    qint64 wallNs = 0;
    qint64 cpuNs = 0;
    QString phase;
    std::vector<void *> from; // the call stack where the stretch began
    std::vector<void *> to;   // and where it ended
};

// Stands in for the window: notes when events would run and how long it has been since the last time.
class GapRecorder : public telvor::ProgressDisplay {
public:
    explicit GapRecorder(bool trace) : m_trace(trace) {}

    void runStarted() override { mark(); }
    void showProgress(int, const QString &) override {}
    void showStatus(const QString &text) override { m_phase = text; }
    void processEvents() override { mark(); }
    void runFinished(double) override { mark(); }

    std::vector<Gap> gaps; // the longest few, longest first (by CPU time)
    int gapsOverATenth = 0; // by CPU time: a stop would wait longer than a tenth of a second

private:
    std::vector<void *> stack() const
    {
        if (!m_trace)
            return {};
        std::vector<void *> frames(24);
        frames.resize(std::size_t(backtrace(frames.data(), int(frames.size()))));
        return frames;
    }

    void mark()
    {
        const qint64 wall = m_clock.isValid() ? m_clock.nsecsElapsed() : 0;
        const qint64 cpu = threadCpuNanoseconds();
        std::vector<void *> here = stack();
        if (m_clock.isValid()) {
            Gap gap{wall - m_lastWall, cpu - m_lastCpu, m_phase, m_lastStack, here};
            if (gap.cpuNs > 100000000)
                ++gapsOverATenth;
            constexpr std::size_t Kept = 8;
            if (gaps.size() < Kept || gap.cpuNs > gaps.back().cpuNs) {
                gaps.push_back(std::move(gap));
                std::sort(gaps.begin(), gaps.end(), [](const Gap &a, const Gap &b) { return a.cpuNs > b.cpuNs; });
                if (gaps.size() > Kept)
                    gaps.pop_back();
            }
        } else {
            m_clock.start();
        }
        m_lastWall = m_clock.nsecsElapsed();
        m_lastCpu = threadCpuNanoseconds();
        m_lastStack = std::move(here);
    }

    bool m_trace;
    QElapsedTimer m_clock;
    qint64 m_lastWall = 0;
    qint64 m_lastCpu = 0;
    std::vector<void *> m_lastStack;
    QString m_phase;
};

// The driver with the organize steps and the report's assembly, as the window sets them up.
struct DesktopLoad : telvor::DriverHost {
    telvor::CustomTextTable table;
    telvor::PendingLevel pending;
    telvor::OrganizeState state{(table.rebuild(), table), pending};
    telvor::OrganizeGedcomRows rows{state};
    telvor::ReportAssembly assembly{state};
    telvor::OrganizeReportSteps steps{state, &assembly};
    telvor::ProcessingDriver driver{rows, table, pending, *this, &steps};
    telvor::ModelPersonNames names{driver.model(), table};

    explicit DesktopLoad(const QString &path)
    {
        steps.attach(driver);
        assembly.attach(driver, steps.ancestralLoops());
        state.setPersonNames(&names);
        state.AddGedcom(path);
        state.UpdateGedcomNumbers();
        state.SetGedcomNeedToAutoOrg(0, u"1");
    }
};

void printStack(const char *label, const std::vector<void *> &frames)
{
    std::fprintf(stderr, "  %s:\n", label);
    char **names = backtrace_symbols(frames.data(), int(frames.size()));
    for (std::size_t i = 0; names && i < frames.size(); ++i)
        std::fprintf(stderr, "    %s\n", names[i]);
    std::free(names);
}

void BM_LoadLongestEventGap(benchmark::State &state)
{
    const QString source = telvor::bench::benchmarkInputFile();
    QTemporaryDir dir;
    // The log goes beside the input: read a link to the file in a folder of our own.
    const QString path = dir.filePath(QStringLiteral("gaps.ged"));
    if (!QFile::link(QFileInfo(source).absoluteFilePath(), path)) {
        state.SkipWithError("cannot link the benchmark file");
        return;
    }
    const bool trace = qEnvironmentVariableIsSet("TELVOR_BENCH_GAP_TRACE");
    std::vector<Gap> gaps;
    int gapsOverATenth = 0;
    for (auto _ : state) {
        DesktopLoad load(path);
        GapRecorder recorder(trace);
        load.driver.gauge().setDisplay(&recorder);
        load.driver.SetPendingLevel(4);
        load.driver.RunProcessing();
        load.driver.gauge().setDisplay(nullptr);
        if (!load.driver.hasData()) {
            state.SkipWithError("the benchmark file gave no data");
            return;
        }
        gaps = recorder.gaps;
        gapsOverATenth = recorder.gapsOverATenth;
    }
    if (gaps.empty())
        return;
    state.counters["longest_gap_cpu_ms"] = gaps.front().cpuNs / 1e6;
    state.counters["longest_gap_wall_ms"] = gaps.front().wallNs / 1e6;
    state.counters["gaps_over_100ms_cpu"] = gapsOverATenth;
    state.SetLabel("in: " + gaps.front().phase.toStdString());
    for (const Gap &gap : gaps) {
        std::fprintf(stderr, "gap %.1f ms CPU (%.1f ms wall) in \"%s\"\n", gap.cpuNs / 1e6, gap.wallNs / 1e6,
                     qPrintable(gap.phase));
        if (trace) {
            printStack("from", gap.from);
            printStack("to", gap.to);
        }
    }
}
BENCHMARK(BM_LoadLongestEventGap)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
