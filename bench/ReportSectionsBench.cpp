#include "BenchmarkLoad.h"
#include "GedcomGenerator.h"

#include "model/Model.h"
#include "report/AncestralLoops.h"
#include "report/ReportSections.h"
#include "texts/CustomTextTable.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// The number in a generated person key ("1@I123@" → 123), or -1.
qint64 personNumber(const QString &key)
{
    const qsizetype at = key.indexOf(QStringLiteral("@I"));
    if (at < 0)
        return -1;
    bool ok = false;
    const qint64 number = QStringView(key).sliced(at + 2, key.size() - at - 3).toLongLong(&ok);
    return ok ? number : -1;
}

// The person with the most descendants (counted along every line, so a descendant of both parents'
// lines counts twice). Generated children always have higher numbers than their parents.
QString personWithMostDescendants(telvor::Model &model)
{
    std::vector<telvor::Indi *> byNumber;
    model.PersonTree.ForEach([&](const QString &key, telvor::Indi *person) {
        const qint64 number = personNumber(key);
        if (number < 0)
            return;
        if (qsizetype(byNumber.size()) <= number)
            byNumber.resize(number + 1, nullptr);
        byNumber[number] = person;
    });
    std::vector<qint64> descendants(byNumber.size(), 0);
    qint64 most = -1;
    QString chosen;
    for (qsizetype n = qsizetype(byNumber.size()) - 1; n >= 0; --n) {
        const telvor::Indi *person = byNumber[n];
        if (!person)
            continue;
        qint64 count = 0;
        for (const telvor::TIndiFam *own = person->FamS; own; own = own->NextFamLink)
            for (const telvor::TIndiFam *child = own->LinkToFam->Chil; child; child = child->NextIndiLink) {
                const qint64 number = personNumber(child->LinkToIndi->IndiKey);
                count += 1 + (number > n && number < qsizetype(descendants.size()) ? descendants[number] : 0);
            }
        descendants[n] = count;
        if (count > most) {
            most = count;
            chosen = person->IndiKey;
        }
    }
    return QString(chosen.constData(), chosen.size());
}

// The report's sections over the generated file: one Families row on the person with the most
// descendants, then Related Through Marriage and Everyone Else, as a report of that file is built;
// then the search for ancestral loops. The load is made once, outside the measured time.
void BM_ReportSections(benchmark::State &state)
{
    QTemporaryDir dir;
    telvor::CustomTextTable table;
    telvor::Model model;
    if (const char *error = telvor::bench::LoadBenchmarkFile(dir, QStringLiteral("sections.ged"), table, model); *error) {
        state.SkipWithError(error);
        return;
    }
    const QString chosen = personWithMostDescendants(model);
    const double loadPeak = telvor::bench::peakMemoryBytes();

    telvor::SectionSelection selection;
    selection.rows = {telvor::FamiliesRow{chosen, 1, QStringLiteral("GEN"), true, false},
                      telvor::FamiliesRow{QStringLiteral("RM"), 2, QStringLiteral("RM"), true, false},
                      telvor::FamiliesRow{QStringLiteral("EE"), 3, QStringLiteral("EE"), true, false}};
    telvor::SectionBuildResult result;
    double loopSeconds = 0;
    int loops = 0;
    qint64 chosenLines = 0;
    for (auto _ : state) {
        state.PauseTiming(); // the cleared report state of a rebuild
        model.ClearReportState();
        model.InitReportState();
        state.ResumeTiming();
        result = telvor::BuildReportSections(model, table, selection);
        state.PauseTiming();
        QElapsedTimer timer;
        timer.start();
        telvor::AncestralLoops found;
        found.FindAncestralLoops(model);
        loopSeconds = timer.elapsed() / 1000.0;
        loops = found.loopCount();
        chosenLines = 0;
        for (const telvor::ReportSectionRec *section = model.FirstReportSection; section && section->FamNum == 1;
             section = section->NextReportSection)
            for (const telvor::ReportIndiRec *line = section->FirstReportLineLoc; line; line = line->NextLineLoc)
                ++chosenLines;
        state.ResumeTiming();
    }
    const double peak = telvor::bench::peakMemoryBytes();
    state.counters["persons"] = double(model.PersonCount());
    state.counters["sections"] = double(model.ReportSectionCount);
    state.counters["lines"] = double(result.lineCount);
    state.counters["chosen_row_lines"] = double(chosenLines);
    state.counters["max_depth"] = double(result.maxDepth);
    state.counters["loops"] = double(loops);
    state.counters["loop_search_s"] = loopSeconds;
    state.counters["load_peak_MB"] = loadPeak / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["added_peak_pct"] = loadPeak > 0 ? 100.0 * (peak - loadPeak) / loadPeak : 0.0;
}
BENCHMARK(BM_ReportSections)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
