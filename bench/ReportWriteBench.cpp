// The whole report of the benchmark file as the command line writes it, load included, and where its
// time goes: the load (reading and the report steps: sections, reference analysis and name index,
// outline), then every section written as text, timed by kind (person entries, record sections with
// their reference lists, the name index, the rest). A second benchmark saves the same report as HTML,
// RTF and DOCX through the export writers. Peak memory is the process's: run one benchmark per
// process (scripts/run-bench.sh does) to compare it with the load alone.
#include "GedcomGenerator.h"

#include "CliLoad.h"
#include "process/OrganizeReportSteps.h"
#include "process/ReportAssembly.h"
#include "report/ExportVariants.h"
#include "report/ExportWriter.h"
#include "report/FindBufferTarget.h"
#include "report/MainPeople.h"
#include "report/WholeReport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

using namespace telvor;

// The report steps with their two costly parts timed.
class TimedSteps final : public OrganizeReportSteps {
public:
    TimedSteps(OrganizeState &state, ReportSteps *report) : OrganizeReportSteps(state, report) {}

    void analyseReferences() override
    {
        QElapsedTimer timer;
        timer.start();
        OrganizeReportSteps::analyseReferences();
        analysisSeconds = timer.nsecsElapsed() / 1e9;
    }
    void assembleReport() override
    {
        QElapsedTimer timer;
        timer.start();
        OrganizeReportSteps::assembleReport();
        outlineSeconds = timer.nsecsElapsed() / 1e9;
    }

    double analysisSeconds = 0;
    double outlineSeconds = 0;
};

// One load of a file with the report's steps, as `telvor-cli report` makes it.
class BenchReportLoad {
public:
    explicit BenchReportLoad(const QString &path)
        : m_status(&m_discard), m_err(&m_discard), m_options(optionsFor(path)), m_load(m_options, m_status, m_err),
          m_assembly(m_load.organize()), m_steps(m_load.organize(), &m_assembly)
    {
        ProcessingDriver &driver = m_load.driver();
        driver.setReportSteps(&m_steps);
        m_steps.attach(driver);
        m_assembly.attach(driver, m_steps.ancestralLoops());
    }

    // Seconds of the whole load.
    double run()
    {
        QElapsedTimer timer;
        timer.start();
        m_load.run();
        return timer.nsecsElapsed() / 1e9;
    }

    ReportAssembly &assembly() { return m_assembly; }
    ProcessingDriver &driver() { return m_load.driver(); }
    const TimedSteps &steps() const { return m_steps; }

private:
    static cli::LoadOptions optionsFor(const QString &path)
    {
        cli::LoadOptions options;
        options.files = {path};
        return options;
    }

    QString m_discard;
    QTextStream m_status;
    QTextStream m_err;
    cli::LoadOptions m_options;
    cli::CliLoad m_load;
    ReportAssembly m_assembly;
    TimedSteps m_steps;
};

// The benchmark file under a name of its own in a scratch folder, since a load writes its log beside
// its input.
QString linkedInput(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("report.ged"));
    QFile::remove(path);
    return QFile::link(QFileInfo(bench::benchmarkInputFile()).absoluteFilePath(), path) ? path : QString();
}

enum SectionKind { PersonEntries, RecordSections, NameIndex, OtherSections, KindCount };

SectionKind kindOf(const QString &id)
{
    if (id.startsWith(u"N+"))
        return NameIndex;
    if (id.startsWith(u'I') && id.contains(u'@'))
        return PersonEntries;
    // Record keys begin with their input's number; a citation with details has a "!".
    if (id.contains(u'!') || (!id.isEmpty() && id.front().isDigit()))
        return RecordSections;
    return OtherSections;
}

void BM_ReportText(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = linkedInput(dir);
    if (path.isEmpty()) {
        state.SkipWithError("cannot link the benchmark file");
        return;
    }
    std::array<double, KindCount> seconds{};
    double loadSeconds = 0;
    double analysisSeconds = 0;
    double outlineSeconds = 0;
    qint64 characters = 0;
    for (auto _ : state) {
        BenchReportLoad load(path);
        loadSeconds = load.run();
        analysisSeconds = load.steps().analysisSeconds;
        outlineSeconds = load.steps().outlineSeconds;
        ReportAssembly &assembly = load.assembly();
        if (!assembly.hasReport()) {
            state.SkipWithError("the benchmark file gives no report");
            return;
        }
        FindBufferTarget buffer;
        ReportOutput &output = assembly.output();
        const ReportOutput::TargetScope scope = output.useTarget(buffer);
        ReportWriter writer = assembly.writer();
        seconds.fill(0);
        characters = 0;
        QElapsedTimer timer;
        for (int position = 0; position < assembly.outline().sections().size(); ++position) {
            const QString id = assembly.outline().sections().at(position);
            timer.start();
            writer.WriteSection(id);
            characters += buffer.text().size();
            buffer.clear();
            output.locations().clear();
            seconds[kindOf(id)] += timer.nsecsElapsed() / 1e9;
        }
    }
    double writing = 0;
    for (const double s : seconds)
        writing += s;
    const double total = loadSeconds + writing;
    const auto share = [total](double s) { return total > 0 ? 100.0 * s / total : 0.0; };
    state.counters["load_s"] = loadSeconds;
    state.counters["write_s"] = writing;
    state.counters["persons_pct"] = share(seconds[PersonEntries]);
    state.counters["records_pct"] = share(seconds[RecordSections]);
    state.counters["index_pct"] = share(seconds[NameIndex]);
    state.counters["others_pct"] = share(seconds[OtherSections]);
    state.counters["analysis_pct"] = share(analysisSeconds);
    state.counters["outline_pct"] = share(outlineSeconds);
    state.counters["chars"] = double(characters);
    state.counters["peak_MB"] = bench::peakMemoryBytes() / 1e6;
}
BENCHMARK(BM_ReportText)->Unit(benchmark::kMillisecond)->Iterations(1);

// The report saved in one export format (0 HTML, 1 RTF, 2 DOCX), load included.
void BM_ReportExport(benchmark::State &state)
{
    static constexpr std::array<ExportVariant, 3> variants = {ExportVariant::Html, ExportVariant::Rtf,
                                                               ExportVariant::Docx};
    const ExportVariant variant = variants[size_t(state.range(0))];
    QTemporaryDir dir;
    const QString path = linkedInput(dir);
    if (path.isEmpty()) {
        state.SkipWithError("cannot link the benchmark file");
        return;
    }
    const QString out = dir.filePath(QStringLiteral("report.out"));
    double loadSeconds = 0;
    double exportSeconds = 0;
    for (auto _ : state) {
        BenchReportLoad load(path);
        loadSeconds = load.run();
        ReportAssembly &assembly = load.assembly();
        const std::unique_ptr<ExportWriter> writer = CreateExportWriter(variant);
        ExportDocumentInfo info;
        info.title = HtmlPageTitle(load.driver().texts(), MainPeopleText(load.driver().model(), load.driver().texts()));
        QElapsedTimer timer;
        timer.start();
        const ExportResult result = ExportWholeReport(
            assembly.outline().sections(), [&assembly] { return assembly.threadWriterSet(); }, *writer, out, info);
        exportSeconds = timer.nsecsElapsed() / 1e9;
        if (!result.written) {
            state.SkipWithError("the export failed");
            return;
        }
    }
    state.counters["load_s"] = loadSeconds;
    state.counters["export_s"] = exportSeconds;
    state.counters["file_MB"] = QFileInfo(out).size() / 1e6;
    state.counters["peak_MB"] = bench::peakMemoryBytes() / 1e6;
}
BENCHMARK(BM_ReportExport)->ArgName("html0_rtf1_docx2")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
