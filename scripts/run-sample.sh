#!/usr/bin/env bash
# Reads the bundled sample through the command line and shows where its log went.
set -euo pipefail
build=$1
sample=$2
out=$(mktemp -d "${TMPDIR:-/tmp}/telvor-run.XXXXXX")
cp "$sample" "$out/"
input="$out/$(basename "$sample")"
"$build/src/cli/telvor-cli" check "$input" || true
echo "Log written to: $input.log"
