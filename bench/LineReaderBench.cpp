#include "GedcomGenerator.h"

#include "reading/InputReader.h"
#include "reading/LineReader.h"
#include "reading/LogWriter.h"
#include "reading/ReaderTextTable.h"
#include "report/CustomTextTable.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// The generated file is made once per build folder and reused; TELVOR_BENCH_FILE names another file.
QString benchFile()
{
    const QByteArray chosen = qgetenv("TELVOR_BENCH_FILE");
    if (!chosen.isEmpty())
        return QString::fromLocal8Bit(chosen);
    const qint64 megabytes = qEnvironmentVariableIntValue("TELVOR_BENCH_MB") > 0 ? qEnvironmentVariableIntValue("TELVOR_BENCH_MB") : 100;
    return telvor::bench::cachedGeneratedFile(QStringLiteral("bench-data"), megabytes * 1000 * 1000);
}

double peakMemoryBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0;
}

// Split, parse, join and validate every line of the file, messages to a log; no model.
void BM_LineReader(benchmark::State &state)
{
    const QString path = benchFile();
    QTemporaryDir logDir;
    qint64 bytes = 0;
    for (auto _ : state) {
        telvor::DecodedInput decoded = telvor::decodeInputFile(path);
        if (!decoded.error.isEmpty()) {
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
        settings.mark = decoded.mark;
        const auto result = reader.read(std::move(decoded.text), settings);
        benchmark::DoNotOptimize(result.lines);
        state.counters["lines"] = double(result.lines);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = double(bytes) / 1e6;
    state.counters["peak_MB"] = peakMemoryBytes() / 1e6;
    state.counters["peak_x_file"] = peakMemoryBytes() / double(bytes);
}
BENCHMARK(BM_LineReader)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
