// The ordered index with a million person keys: find-or-create as the reader does it, a walk in
// key order, and lookups in random order; std::map beside it for comparison. The counter
// "bytes/key" is the heap the index itself takes (the key texts are shared with the caller).
#include "model/NaryTree.h"
#include "texts/TextUtils.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

using namespace telvor;

namespace {

// The indexes hold pointers to these, not copies, so the heap figures leave the payload out. The
// id stays 0 throughout.
struct Item {
    int id = 0;
};

constexpr int KeyCount = 1000000;

// "1@I1@" … "1@I1000000@" in the order a file lists them (not key order).
const std::vector<QString> &fileOrderKeys()
{
    // Built once, on the first call, and then shared by every benchmark. Text order differs from
    // this counting order: "1@I10@" sorts before "1@I1@", because '0' comes before '@', so filling
    // in file order also inserts between existing keys.
    static const std::vector<QString> keys = [] {
        std::vector<QString> made;
        made.reserve(KeyCount);
        for (int i = 1; i <= KeyCount; ++i)
            made.push_back(QStringLiteral("1@I") + QString::number(i) + u'@');
        return made;
    }();
    return keys;
}

const std::vector<QString> &shuffledKeys()
{
    static const std::vector<QString> keys = [] {
        std::vector<QString> made = fileOrderKeys();
        // The fixed seed gives the same order on each run, so timings can be compared. The copied
        // strings share their text with the file-order keys.
        std::shuffle(made.begin(), made.end(), std::mt19937(42));
        return made;
    }();
    return keys;
}

// One item for each key position. The vector is never resized after it is built, so the addresses
// handed to the trees and maps stay valid until the program ends.
std::vector<Item> &items()
{
    static std::vector<Item> all(KeyCount);
    return all;
}

// Builds the shared keys and items before anything is measured.
void prepare()
{
    // Called only to have the statics built: otherwise the first iteration would pay for them in
    // its time and in its heap difference.
    fileOrderKeys();
    shuffledKeys();
    items();
}

// Looks each key up before adding it. The keys are all different, so an empty tree ends up with
// KeyCount entries.
void fill(NaryTree<Item> &tree)
{
    const auto &keys = fileOrderKeys();
    for (int i = 0; i < KeyCount; ++i) {
        if (!tree.Lookup(keys[i]))
            tree.Add(keys[i], &items()[i]);
    }
}

// The tree is local to the iteration and timing has resumed by the closing brace, so its
// destruction is part of the measured time.
void BM_NaryTreeFindOrCreate(benchmark::State &state)
{
    prepare();
    const auto &keys = fileOrderKeys();
    double bytesPerKey = 0;
    for (auto _ : state) {
        const qint64 before = MemoryInUse();
        NaryTree<Item> tree;
        fill(tree);
        state.PauseTiming();
        // Read while the tree is still alive, with the clock stopped. Growth of 48,000,000 bytes
        // would give 48 per key; the counter keeps the last iteration's value.
        bytesPerKey = double(MemoryInUse() - before) / KeyCount;
        state.ResumeTiming();
        benchmark::DoNotOptimize(tree.Count());
    }
    state.counters["bytes/key"] = bytesPerKey;
    state.SetItemsProcessed(state.iterations() * qint64(keys.size()));
}
BENCHMARK(BM_NaryTreeFindOrCreate)->Unit(benchmark::kMillisecond);

// Sorting happens before the loop, so only the adding is timed. Each key belongs after all those
// already in the tree, and there is no lookup first, unlike in fill.
void BM_NaryTreeAddAscending(benchmark::State &state)
{
    prepare();
    std::vector<QString> keys = fileOrderKeys();
    std::sort(keys.begin(), keys.end());
    double bytesPerKey = 0;
    for (auto _ : state) {
        const qint64 before = MemoryInUse();
        NaryTree<Item> tree;
        for (int i = 0; i < KeyCount; ++i)
            tree.Add(keys[i], &items()[i]);
        state.PauseTiming();
        bytesPerKey = double(MemoryInUse() - before) / KeyCount;
        state.ResumeTiming();
        benchmark::DoNotOptimize(tree.Count());
    }
    state.counters["bytes/key"] = bytesPerKey;
    state.SetItemsProcessed(state.iterations() * KeyCount);
}
BENCHMARK(BM_NaryTreeAddAscending)->Unit(benchmark::kMillisecond);

// The tree is filled once, before timing starts; the iterations only read it.
void BM_NaryTreeWalk(benchmark::State &state)
{
    NaryTree<Item> tree;
    fill(tree);
    for (auto _ : state) {
        qint64 sum = 0;
        // The cursor lives in the tree itself, so one tree serves one walk at a time. Reading id
        // makes the walk touch the item as well as the key. With ids of 0 a full walk sums the key
        // lengths: 4 fixed characters for each of a million keys plus 5,888,896 digits, 9,888,896
        // in all.
        for (tree.First(); !tree.AtEnd(); tree.Next())
            sum += tree.CurDataLoc()->id + tree.CurKey().size();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * KeyCount);
}
BENCHMARK(BM_NaryTreeWalk)->Unit(benchmark::kMillisecond);

void BM_NaryTreeFindRandom(benchmark::State &state)
{
    NaryTree<Item> tree;
    fill(tree);
    // Fetched before the loop so that shuffling is not timed. Every key is in the tree, so only
    // successful lookups are measured.
    const auto &keys = shuffledKeys();
    for (auto _ : state) {
        for (const QString &key : keys)
            benchmark::DoNotOptimize(tree.Find(key));
    }
    state.SetItemsProcessed(state.iterations() * KeyCount);
}
BENCHMARK(BM_NaryTreeFindRandom)->Unit(benchmark::kMillisecond);

// The same work on std::map with hinted insert, as a yardstick.
void BM_StdMapFindOrCreate(benchmark::State &state)
{
    prepare();
    const auto &keys = fileOrderKeys();
    double bytesPerKey = 0;
    for (auto _ : state) {
        const qint64 before = MemoryInUse();
        std::map<QString, Item *> map;
        for (int i = 0; i < KeyCount; ++i) {
            // lower_bound gives the first key not less than the wanted one. If that is not the key
            // itself, it is the exact place to insert before, so the hint saves a second descent.
            auto place = map.lower_bound(keys[i]);
            if (place == map.end() || place->first != keys[i])
                map.emplace_hint(place, keys[i], &items()[i]);
        }
        state.PauseTiming();
        bytesPerKey = double(MemoryInUse() - before) / KeyCount;
        state.ResumeTiming();
        benchmark::DoNotOptimize(map.size());
    }
    state.counters["bytes/key"] = bytesPerKey;
    state.SetItemsProcessed(state.iterations() * KeyCount);
}
BENCHMARK(BM_StdMapFindOrCreate)->Unit(benchmark::kMillisecond);

// Counterpart of the tree walk, with the same sum; the map is filled before timing starts.
void BM_StdMapWalk(benchmark::State &state)
{
    const auto &keys = fileOrderKeys();
    std::map<QString, Item *> map;
    for (int i = 0; i < KeyCount; ++i)
        map.emplace(keys[i], &items()[i]);
    for (auto _ : state) {
        qint64 sum = 0;
        for (const auto &[key, item] : map)
            sum += item->id + key.size();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * KeyCount);
}
BENCHMARK(BM_StdMapWalk)->Unit(benchmark::kMillisecond);

// Uses the same shuffled order as the tree's random lookups, so both containers face the same
// sequence of keys.
void BM_StdMapFindRandom(benchmark::State &state)
{
    const auto &keys = fileOrderKeys();
    std::map<QString, Item *> map;
    for (int i = 0; i < KeyCount; ++i)
        map.emplace(keys[i], &items()[i]);
    for (auto _ : state) {
        for (const QString &key : shuffledKeys())
            benchmark::DoNotOptimize(map.find(key));
    }
    state.SetItemsProcessed(state.iterations() * KeyCount);
}
BENCHMARK(BM_StdMapFindRandom)->Unit(benchmark::kMillisecond);

} // namespace
