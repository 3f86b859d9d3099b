#!/usr/bin/env bash
# Builds the tree and runs every benchmark under bench/ (not part of the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --build build --target benchmarks --parallel "$(nproc)"
for bench in build/bench/*_bench; do
    echo "== $(basename "$bench")"
    "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
done
