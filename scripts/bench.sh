#!/usr/bin/env bash
# Builds the tree and runs every benchmark under bench/ (not part of the tests).
# A benchmark that fails is reported at the end; the others still run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --build build --target benchmarks --parallel "$(nproc)"
failed=()
for bench in build/bench/*_bench; do
    echo "== $(basename "$bench")"
    if ! "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"; then
        failed+=("$(basename "$bench")")
    fi
done
if ((${#failed[@]} > 0)); then
    echo "== failed: ${failed[*]}" >&2
    exit 1
fi
