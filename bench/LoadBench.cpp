#include "GedcomGenerator.h"

#include "model/Model.h"
#include "model/ModelCounts.h"
#include "reading/InputReader.h"
#include "reading/ReaderTextTable.h"
#include "texts/CustomTextTable.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// One input read into a fresh model with the built-in texts, as a load of one file does.
telvor::InputReadResult loadOnce(const QString &path, telvor::CustomTextTable &table, telvor::Model &model)
{
    table.rebuild();
    telvor::ReaderTextTable readerTable(table);
    model.InitModel();
    telvor::InputReader reader(readerTable);
    reader.setModel(&model);
    return reader.read(path, telvor::InputSettings());
}

// One whole load of the file through the input reader into a model: decoding, every line checked,
// records, links and citations built, the checks after reading, the log written beside a copy.
void BM_LoadIntoModel(benchmark::State &state)
{
    const QString source = telvor::bench::benchmarkInputFile();
    QTemporaryDir dir;
    // The log goes beside the input: read a link to the file in a folder of our own.
    const QString path = dir.filePath(QStringLiteral("load.ged"));
    if (!QFile::link(QFileInfo(source).absoluteFilePath(), path)) {
        state.SkipWithError("cannot link the benchmark file");
        return;
    }
    const qint64 bytes = QFileInfo(source).size();
    telvor::ModelCounts counts;
    for (auto _ : state) {
        telvor::CustomTextTable table;
        telvor::Model model;
        const telvor::InputReadResult result = loadOnce(path, table, model);
        if (!result.opened) {
            state.SkipWithError("cannot read the benchmark file");
            return;
        }
        counts = telvor::CountModel(model);
        benchmark::DoNotOptimize(counts.persons);
        state.PauseTiming(); // freeing the model is not part of a load
        model.FreeModel();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["persons"] = double(counts.persons);
    state.counters["families"] = double(counts.families);
    state.counters["citations"] = double(counts.citations);
    state.counters["event_refs"] = double(counts.eventRefs);
    state.counters["file_MB"] = double(bytes) / 1e6;
    state.counters["peak_MB"] = telvor::bench::peakMemoryBytes() / 1e6;
    state.counters["peak_x_file"] = telvor::bench::peakMemoryBytes() / double(bytes);
}
BENCHMARK(BM_LoadIntoModel)->Unit(benchmark::kMillisecond)->Iterations(2);

// A family with many children that the persons name first and the family names in the opposite
// order, and a person with as many families: every link is confirmed by a move to the end of a
// long list, and the children are put into birth order afterwards.
void BM_LoadLongLinkLists(benchmark::State &state)
{
    const int children = int(state.range(0));
    QByteArray text = "0 HEAD\n1 CHAR ASCII\n0 @P@ INDI\n";
    for (int f = 1; f <= children; ++f)
        text += "1 FAMS @F" + QByteArray::number(f) + "@\n";
    for (int c = 1; c <= children; ++c)
        text += "0 @I" + QByteArray::number(c) + "@ INDI\n1 BIRT\n2 DATE " + QByteArray::number(2000 - c / 100) +
                "\n1 FAMC @F1@\n";
    text += "0 @F1@ FAM\n1 HUSB @P@\n";
    for (int c = children; c >= 1; --c)
        text += "1 CHIL @I" + QByteArray::number(c) + "@\n";
    for (int f = children; f >= 2; --f)
        text += "0 @F" + QByteArray::number(f) + "@ FAM\n1 HUSB @P@\n";
    text += "0 TRLR\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.ged"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        state.SkipWithError("cannot write the benchmark file");
        return;
    }
    file.close();
    for (auto _ : state) {
        telvor::CustomTextTable table;
        telvor::Model model;
        benchmark::DoNotOptimize(loadOnce(path, table, model).lines);
    }
    state.SetItemsProcessed(state.iterations() * children);
}
BENCHMARK(BM_LoadLongLinkLists)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Iterations(1);

} // namespace
