#!/usr/bin/env bash
# Runs the benchmarks, each group in a process of its own so that its peak memory is its own.
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$build/bench-data"
cd "$build"
"$build/bench/telvor-generate" --size "${TELVOR_BENCH_MB:-100}" "bench-data/generated-${TELVOR_BENCH_MB:-100}mb.ged"
for filter in $("$build/bench/telvor_bench" --benchmark_list_tests | sed 's#/.*##' | sort -u); do
  "$build/bench/telvor_bench" --benchmark_filter="^$filter" --benchmark_counters_tabular=true
done
