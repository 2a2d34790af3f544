/*
 * Measures reading the benchmark file line by line without building a model, and reports
 * throughput and memory. Each pass opens the input anew and sets up the text tables and a log in a
 * temporary folder, all inside the timed loop, so that setup is part of the result. Generating a
 * missing input file happens before timing starts.
 */
#include "GedcomGenerator.h"

#include "reading/InputReader.h"
#include "reading/LineReader.h"
#include "reading/LogWriter.h"
#include "reading/ReaderTextTable.h"
#include "texts/CustomTextTable.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Split, parse, join and validate every line of the file, messages to a log; no model.
void BM_LineReader(benchmark::State &state)
{
    const QString path = telvor::bench::benchmarkInputFile();
    QTemporaryDir logDir;
    qint64 bytes = 0;
    for (auto _ : state) {
        // Decoded as it is read, as a load reads it.
        telvor::IncrementalInput input(path);
        if (!input.error().isEmpty()) {
            state.SkipWithError("cannot read the benchmark file");
            return;
        }
        bytes = QFileInfo(path).size();
        telvor::CustomTextTable table;
        table.rebuild();
        telvor::ReaderTextTable readerTable(table);
        telvor::LogWriter log(readerTable);
        log.open(logDir.filePath(QStringLiteral("bench.log")));
        telvor::LineReader reader(log, nullptr, &readerTable);
        telvor::LineReaderSettings settings;
        settings.mark = input.mark();
        const auto result = reader.read(input, settings);
        benchmark::DoNotOptimize(result.lines);
        state.counters["lines"] = double(result.lines);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = double(bytes) / 1e6;
    state.counters["peak_MB"] = telvor::bench::peakMemoryBytes() / 1e6;
    // Peak memory as a multiple of the file size: 300 MB for a 100 MB file gives 3.
    state.counters["peak_x_file"] = telvor::bench::peakMemoryBytes() / double(bytes);
}
// Fixed at three passes instead of letting the library choose the count.
BENCHMARK(BM_LineReader)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
