/*
 * Splits the making of a text report into parts and times each one on a model that is loaded once.
 * An iteration resets the report state, then builds sections, name index and loops, analyses
 * references, builds the outline and writes every section in it. The order matters: the outline
 * takes the loops found before it, and the writer takes both. Writing time is sorted by section id
 * into records, name index and the rest, and the last iteration's figures become the counters.
 */
#include "BenchmarkLoad.h"
#include "GedcomGenerator.h"

#include "model/Model.h"
#include "model/Names.h"
#include "report/AncestralLoops.h"
#include "report/FindBufferTarget.h"
#include "report/NameIndex.h"
#include "report/ReferenceAnalysis.h"
#include "report/ReportOutline.h"
#include "report/ReportOutput.h"
#include "report/ReportSections.h"
#include "report/ReportWriter.h"
#include "texts/CustomTextTable.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The reference analysis and the record sections against the whole txt report of the generated file:
// sections chosen (Related Through Marriage and Everyone Else, so every record is listed), name index,
// reference analysis, outline, then every section written into the find buffer as the report command
// writes it. The load is made once, outside the measured time; the counters give each part's seconds
// and the share of the analysis, the record sections and the name index in the whole.
void BM_RecordSectionsShare(benchmark::State &state)
{
    QTemporaryDir dir;
    telvor::CustomTextTable table;
    telvor::Model model;
    // Success is an empty text rather than a null pointer, hence the test of the first character.
    if (const char *error = telvor::bench::LoadBenchmarkFile(dir, QStringLiteral("records.ged"), table, model); *error) {
        state.SkipWithError(error);
        return;
    }

    telvor::SectionSelection selection;
    selection.rows = {telvor::FamiliesRow{QStringLiteral("RM"), 1, QStringLiteral("RM"), true, false},
                      telvor::FamiliesRow{QStringLiteral("EE"), 2, QStringLiteral("EE"), true, false}};
    // Declared outside the loop so the counters can read them afterwards. They are assigned, not
    // added up, so they describe one iteration and not a total.
    double sectionsSeconds = 0, analysisSeconds = 0, outlineSeconds = 0;
    double recordSeconds = 0, indexSeconds = 0, otherSeconds = 0;
    qint64 recordSections = 0, references = 0, recordChars = 0, allChars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Sections are built afresh in each iteration, so what an earlier one left must be cleared
        // first; the clock is stopped meanwhile.
        model.ClearReportState();
        model.InitReportState();
        state.ResumeTiming();
        // A second clock beside the benchmark's own, restarted for each part.
        QElapsedTimer timer;
        timer.start();
        telvor::BuildReportSections(model, table, selection);
        telvor::FillNameIndex(model, telvor::PersonNames(table));
        telvor::AncestralLoops loops;
        loops.FindAncestralLoops(model);
        // Covers the sections, the filling of the name index and the loop search together. The
        // index counters further down cover only the writing of the index sections.
        sectionsSeconds = timer.nsecsElapsed() / 1e9;

        timer.restart();
        telvor::ReferenceAnalysisSettings analysis;
        analysis.allRecords = true;
        references = telvor::AnalyseReferences(model, table, analysis).references;
        analysisSeconds = timer.nsecsElapsed() / 1e9;

        timer.restart();
        telvor::ReportOutline outline;
        telvor::BuildReportOutline(outline, model, table, loops, {true, {}});
        outlineSeconds = timer.nsecsElapsed() / 1e9;

        telvor::ReportOutput output(table);
        telvor::FindBufferTarget buffer;
        // The scope must be a named variable to last through the writing. Being declared after
        // output and buffer, it is destroyed before either of them.
        const telvor::ReportOutput::TargetScope scope = output.useTarget(buffer);
        telvor::ReportWriter writer(model, table, output, outline, loops, {});
        qint64 recordNs = 0, indexNs = 0, otherNs = 0;
        // These are added to section by section, so they restart at zero in each iteration.
        recordSections = recordChars = allChars = 0;
        for (int position = 0; position < outline.sections().size(); ++position) {
            const QString id = outline.sections().at(position);
            timer.restart();
            writer.WriteSection(id);
            // Taken straight after the write, so that sorting by id, counting characters and
            // clearing the buffer count towards no part.
            const qint64 ns = timer.nsecsElapsed();
            // An id with '!' is a record section, and this is tested first; of the others, those
            // starting with "N+" belong to the name index.
            const bool record = id.contains(u'!');
            if (record) {
                recordNs += ns;
                ++recordSections;
                recordChars += buffer.text().size();
            } else if (id.startsWith(QStringLiteral("N+"))) {
                indexNs += ns;
            } else {
                otherNs += ns;
            }
            allChars += buffer.text().size();
            // Emptied after every section, so the next size read is that section's alone and the
            // text of the whole report never piles up in memory.
            buffer.clear();
            output.locations().clear();
        }
        recordSeconds = recordNs / 1e9;
        indexSeconds = indexNs / 1e9;
        otherSeconds = otherNs / 1e9;
    }
    // The sum of the timed parts, not the benchmark's own time, so the percentages leave out the
    // work between them. An analysis of 2 s in a whole of 8 s shows as 25.
    const double whole = sectionsSeconds + analysisSeconds + outlineSeconds + recordSeconds + indexSeconds + otherSeconds;
    state.counters["persons"] = double(model.PersonCount());
    state.counters["references"] = double(references);
    state.counters["record_sections"] = double(recordSections);
    state.counters["sections_s"] = sectionsSeconds;
    state.counters["analysis_s"] = analysisSeconds;
    state.counters["outline_s"] = outlineSeconds;
    state.counters["records_s"] = recordSeconds;
    state.counters["index_s"] = indexSeconds;
    state.counters["other_writing_s"] = otherSeconds;
    state.counters["analysis_pct"] = whole > 0 ? 100.0 * analysisSeconds / whole : 0.0;
    state.counters["records_pct"] = whole > 0 ? 100.0 * recordSeconds / whole : 0.0;
    state.counters["index_pct"] = whole > 0 ? 100.0 * indexSeconds / whole : 0.0;
    // A share of characters, not of time: 300 record characters out of 1200 give 25. Set beside
    // records_pct, it shows whether record sections cost more than their length suggests.
    state.counters["record_text_pct"] = allChars > 0 ? 100.0 * double(recordChars) / double(allChars) : 0.0;
    state.counters["peak_MB"] = telvor::bench::peakMemoryBytes() / 1e6;
}
BENCHMARK(BM_RecordSectionsShare)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
