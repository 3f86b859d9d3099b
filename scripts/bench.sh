#!/usr/bin/env bash
# Builds the tree and runs every benchmark under bench/ (not part of the tests).
# A benchmark that fails is reported at the end; the others still run. The end of
# the output gathers what each budget says: the size curves (1,000 / 10,000 /
# 100,000 tasks, each case's ratio to its in-run reference at every size), the task
# panel's and the display pipeline's budgets. The whole output is kept in
# build/bench/last-run.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --build build --target benchmarks --parallel "$(nproc)"
log=build/bench/last-run.txt
: >"$log"
failed=()
for bench in build/bench/*_bench; do
    echo "== $(basename "$bench")" | tee -a "$log"
    if ! "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" 2>&1 | tee -a "$log"; then
        failed+=("$(basename "$bench")")
    fi
done
echo
echo "== budgets"
grep -E '^(== size curves|.*\| limit x|task panel to its first frame|== display pipeline)' "$log" | grep -v '^== size curves' || true
if ((${#failed[@]} > 0)); then
    echo "== failed: ${failed[*]}" >&2
    exit 1
fi
