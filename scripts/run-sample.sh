#!/usr/bin/env bash
# Opens the bundled sample in the desktop program when there is a display; without one, writes the
# sample's report as HTML through the command line and shows where the report and the log went.
# The input is copied first so that its log lands beside the copy and the repository stays clean.
set -euo pipefail
build=$1
sample=$2
out=$(mktemp -d "${TMPDIR:-/tmp}/telvor-run.XXXXXX")
cp "$sample" "$out/"
input="$out/$(basename "$sample")"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  if [ -x "$build/src/app/telvor" ]; then
    echo "Opening $input (its log is written to $input.log)"
    exec "$build/src/app/telvor" "$input"
  fi
fi

cli="$build/src/cli/telvor-cli"
if "$cli" report --help >/dev/null 2>&1; then
  "$cli" report --format html -o "$out/report.html" "$input" || true
  echo "Report written to: $out/report.html"
else
  "$cli" check "$input" || true
fi
echo "Log written to: $input.log"
