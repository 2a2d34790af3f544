#pragma once

#include <QByteArray>
#include <QString>

#include <random>

namespace telvor::bench {

struct GeneratorOptions {
    qint64 targetBytes = 100LL * 1000 * 1000;
    quint64 seed = 20261214;
    // A sprinkle of the deviations real files have: lower-case tags, blank and indented lines,
    // missing pointers, odd dates, over-long lines.
    bool deviations = true;
};

struct GeneratedStats {
    qint64 bytes = 0;
    qint64 lines = 0;
    qint64 people = 0;
    qint64 families = 0;
};

// Writes a deterministic, realistic GEDCOM 5.5.1 file (UTF-8 with a byte order mark): people with
// names, events, dates, places, notes with CONC and CONT, sources and citations, families over
// several generations. The same options always give the same bytes.
GeneratedStats generateGedcomFile(const QString &path, const GeneratorOptions &options);
QByteArray generateGedcom(const GeneratorOptions &options, GeneratedStats *stats = nullptr);

// One DATE value of the kinds people write.
QString generatedDateValue(std::mt19937_64 &rng);

// A generated file cached under the given folder, made once and reused while its size matches.
QString cachedGeneratedFile(const QString &folder, qint64 targetBytes);

// The file the reading benchmarks read: TELVOR_BENCH_FILE when set, else a generated file of
// TELVOR_BENCH_MB megabytes (100 by default) cached under bench-data/.
QString benchmarkInputFile();

// The largest resident size this process has had, in bytes.
double peakMemoryBytes();

} // namespace telvor::bench
