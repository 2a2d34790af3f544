#!/usr/bin/env bash
# Measures the reader against the floor of touching every byte: for a generated file (TELVOR_BENCH_MB,
# default 100 MB) and for the largest real file of the shared corpus, side by side, the time and peak
# memory of `wc -l`, of the line reader alone and of the whole load. Then every benchmark in full.
set -euo pipefail
build=$(cd "$1" && pwd)
megabytes=${TELVOR_BENCH_MB:-100}
cd "$build"
mkdir -p bench-data
generated="bench-data/generated-${megabytes}mb.ged"
[ -f "$generated" ] || "$build/bench/telvor-generate" --size "$megabytes" "$generated"

files=("$generated")
corpus="$build/../../shared/corpus"
[ -d "$corpus" ] || corpus="$(dirname "$build")/../shared/corpus"
if [ -d "$corpus" ]; then
  largest=$(find "$corpus" -type f \( -name '*.ged' -o -name '*.GED' \) -printf '%s\t%p\n' | sort -rn | head -1 | cut -f2)
  [ -n "$largest" ] && files+=("$largest")
fi

# Seconds, peak resident kilobytes and processor seconds (user and system) of one command. On a
# machine shared with other work the processor seconds compare better than the wall-clock ones.
measure() {
  local report start end
  report=$(mktemp)
  start=$(date +%s.%N)
  /usr/bin/time -f '%M %U %S' -o "$report" "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }') $(tail -1 "$report" | awk '{ printf "%s %.2f", $1, $2 + $3 }')"
  rm -f "$report"
}

# Wall seconds (real time of one iteration) and peak megabytes of one benchmark in a process of its own.
bench() {
  local filter=$1 file=$2
  TELVOR_BENCH_FILE="$file" "$build/bench/telvor_bench" --benchmark_filter="^$filter" \
    --benchmark_format=csv 2>/dev/null | awk -F, -v f="$filter" '
      NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
      $1 ~ f { t = $col["real_time"]; u = $col["time_unit"]; if (u == "\"ms\"" || u == "ms") t /= 1000;
               printf "%.3f %.0f\n", t, $col["\"peak_MB\""] ? $col["\"peak_MB\""] : $col["peak_MB"]; exit }'
}

for file in "${files[@]}"; do
  bytes=$(stat -c %s "$file")
  mb=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }')
  echo
  echo "== $(basename "$file") ($mb MB)"
  printf '%-14s %9s %10s %10s %9s\n' "" "seconds" "MB/s" "peak MB" "x file"
  read -r secs kb _ <<<"$(measure wc -l "$file")"
  awk -v s="$secs" -v k="$kb" -v b="$bytes" -v n="wc -l" \
    'BEGIN { printf "%-14s %9.3f %10.0f %10.1f %9.2f\n", n, s, (s > 0 ? b / 1e6 / s : 0), k / 1024, k * 1024 / b }'
  for filter in BM_LineReader BM_LoadIntoModel; do
    "$build/bench/telvor_bench" --benchmark_list_tests | grep -q "^$filter" || continue
    read -r secs peak <<<"$(bench "$filter" "$file")"
    awk -v s="$secs" -v p="$peak" -v b="$bytes" -v n="${filter#BM_}" \
      'BEGIN { printf "%-14s %9.3f %10.0f %10.1f %9.2f\n", n, s, (s > 0 ? b / 1e6 / s : 0), p, p * 1e6 / b }'
  done
done

# The whole report written as text, load included, against the load alone (check) on the generated file.
cli="$build/src/cli/telvor-cli"
if [ -x "$cli" ]; then
  echo
  echo "== report of $(basename "$generated")"
  printf '%-14s %9s %10s %9s %9s %9s %9s\n' "" "seconds" "peak MB" "x time" "x memory" "cpu s" "x cpu"
  read -r csecs ckb ccpu <<<"$(measure "$cli" check "$generated")"
  awk -v s="$csecs" -v k="$ckb" -v c="$ccpu" 'BEGIN { printf "%-14s %9.3f %10.1f %9s %9s %9.2f\n", "check", s, k / 1024, "", "", c }'
  # The text report within 3 times the time of check; the exports: HTML and RTF within 5 times, DOCX
  # within 8, each under 1.5 times its memory.
  for format in txt html rtf docx; do
    read -r rsecs rkb rcpu <<<"$(measure "$cli" report --format "$format" -o "bench-data/report.$format" "$generated")"
    awk -v s="$rsecs" -v k="$rkb" -v c="$rcpu" -v cs="$csecs" -v ck="$ckb" -v cc="$ccpu" -v n="report $format" \
      'BEGIN { printf "%-14s %9.3f %10.1f %9.2f %9.2f %9.2f %9.2f\n", n, s, k / 1024, s / cs, k / ck, c, c / cc }'
    rm -f "bench-data/report.$format"
  done
  # Where the text report's time goes (percent of the whole, load included): person entries, record
  # sections with their reference lists, the name index, the reference analysis and the outline.
  if "$build/bench/telvor_bench" --benchmark_list_tests | grep -q '^BM_ReportText'; then
    TELVOR_BENCH_FILE="$generated" "$build/bench/telvor_bench" --benchmark_filter='^BM_ReportText' \
      --benchmark_format=csv 2>/dev/null | awk -F, '
        NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[$i] = i }; next }
        { printf "%-14s persons %.1f%%, records %.1f%%, name index %.1f%%, reference analysis %.1f%%, outline %.1f%%\n",
                 "txt shares", $col["persons_pct"], $col["records_pct"], $col["index_pct"], $col["analysis_pct"],
                 $col["outline_pct"] }'
  fi
  # A real file of the corpus saved as HTML (under a second), load included.
  queen=$( [ -d "$corpus" ] && find "$corpus" -type f -iname '*queen*.ged' | head -1 || true)
  if [ -n "$queen" ]; then
    scratch=$(mktemp -d)
    cp "$queen" "$scratch/Queen.ged"
    read -r qsecs qkb qcpu <<<"$(measure "$cli" report --format html -o "$scratch/Queen.htm" "$scratch/Queen.ged")"
    awk -v s="$qsecs" -v k="$qkb" -v c="$qcpu" \
      'BEGIN { printf "%-14s %9.3f %10.1f %9s %9s %9.2f\n", "Queen.ged html", s, k / 1024, "", "", c }'
    rm -rf "$scratch"
  fi
fi

echo
"$build/bench/telvor_bench" --benchmark_filter='^BM_(Validate|Format|Interval|Nary|Date)' --benchmark_counters_tabular=true

# The desktop program's report view on the generated file, driven offscreen: the first screen after the
# load (within 0.5 s), drags of the scroll bar (within 0.1 s each) and a minute of scrolling with flat memory.
if [ -x "$build/bench/telvor_view_bench" ]; then
  echo
  echo "== report view of $(basename "$generated")"
  TELVOR_BENCH_FILE="$generated" "$build/bench/telvor_view_bench" --benchmark_counters_tabular=true
fi
