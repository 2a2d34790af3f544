#!/usr/bin/env bash
# Runs every fuzz program of a fuzz build for a bounded time, seeded from the sample files and, when
# it is beside the checkout, the shared corpus. Findings land in fuzz/findings/.
set -euo pipefail
build=$1
seconds=${2:-60}
# 0 lets libFuzzer choose; a fixed seed makes a run repeatable.
seed=${3:-0}
root=$(cd "$(dirname "$0")/.." && pwd)
work="$root/fuzz/corpus-work"
mkdir -p "$work/seeds" "$root/fuzz/findings"
cp -f "$root"/samples/*.ged "$work/seeds/" 2>/dev/null || true
if [ -d "$root/../shared/corpus" ]; then
  find "$root/../shared/corpus" -type f \( -name '*.ged' -o -name '*.GED' \) -size -200k -exec cp -f {} "$work/seeds/" \;
  chmod -R u+w "$work/seeds"
fi
# Date values of the seed files, one per file, for the date fuzzer.
mkdir -p "$work/date-seeds"
grep -h -a -o 'DATE .*' "$work"/seeds/* 2>/dev/null | cut -c6- | tr -d '\r' | sort -u | head -n 500 |
  while IFS= read -r value; do printf '%s' "$value" > "$work/date-seeds/$(printf '%s' "$value" | md5sum | cut -c1-16)"; done || true
status=0
for program in "$build"/fuzz/*Fuzz; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  mkdir -p "$work/$name"
  echo "== $name for ${seconds}s"
  seeds="$work/seeds"
  [ "$name" = DateFuzz ] && seeds="$work/date-seeds"
  "$program" "$work/$name" "$seeds" -max_total_time="$seconds" -seed="$seed" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$root/fuzz/findings/$name-" -print_final_stats=1 2>&1 | tail -n 12 || status=1
done
exit $status
