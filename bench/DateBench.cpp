/*
 * Times date validation, display formatting and interval calculation over one list of 300000
 * generated date texts. Validation runs on the raw texts, while the other two run on the values
 * validation returned for them, so a change in validateDate also changes their input. Both lists
 * are built once per process on first use and then shared.
 */
#include "DateSamples.h"

#include "model/DateFormatting.h"
#include "model/DateInterval.h"
#include "model/DateValidation.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSampleCount = 300000;

const QStringList &samples()
{
    static const QStringList list = telvor::bench::realWorldDateSamples(kSampleCount, 20240305);
    return list;
}

const QStringList &storedValues()
{
    // Keeps one entry per sample in the same order, whatever value an unusable text yields.
    static const QStringList list = [] {
        QStringList values;
        values.reserve(samples().size());
        for (const QString &s : samples())
            values.append(telvor::validateDate(s).value);
        return values;
    }();
    return list;
}

// The reader's cost per DATE line.
void BM_ValidateDate(benchmark::State &state)
{
    // Fetched before the timed loop, so that building the list does not count towards the first
    // run.
    const QStringList &input = samples();
    for (auto _ : state) {
        for (const QString &text : input) {
            telvor::DateValidation result = telvor::validateDate(text);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * input.size());
}
BENCHMARK(BM_ValidateDate)->Unit(benchmark::kMillisecond);

void BM_FormatDateDisplay(benchmark::State &state)
{
    const QStringList &values = storedValues();
    for (auto _ : state) {
        for (const QString &value : values)
            benchmark::DoNotOptimize(telvor::formatDate(value, telvor::DateStyle::Display));
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_FormatDateDisplay)->Unit(benchmark::kMillisecond);

void BM_DateInterval(benchmark::State &state)
{
    const QStringList &values = storedValues();
    for (auto _ : state) {
        for (const QString &value : values)
            benchmark::DoNotOptimize(telvor::dateInterval(value));
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_DateInterval)->Unit(benchmark::kMillisecond);

} // namespace
