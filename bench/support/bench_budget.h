#pragma once

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <string>
#include <vector>

namespace korvane::bench {

// Times the measured part of each iteration itself, so that a benchmark can print,
// beside Google Benchmark's figure, its budget and its ratio to a reference measured
// earlier in the same run: counters "ms" (mean of this repetition), "budget_ms",
// "x_budget" and "x_<reference>".
class BudgetClock
{
public:
    void start() { m_timer.start(); }
    void stop() { m_totalNs += m_timer.nsecsElapsed(); ++m_runs; }

    double meanMs() const { return m_runs == 0 ? 0.0 : double(m_totalNs) / 1e6 / double(m_runs); }

    // A reference: records its mean under `name` for the benchmarks after it.
    void reportReference(benchmark::State& state, const std::string& name) const;
    // A budgeted case; `reference` empty when the case has none.
    void reportBudget(benchmark::State& state, double budgetMs, const std::string& reference = {}) const;

private:
    QElapsedTimer m_timer;
    qint64 m_totalNs = 0;
    qint64 m_runs = 0;
};

// The middle one of `values` (the upper of the two middle ones): a figure that one
// slow turn of a shared machine does not move.
double median(std::vector<double> values);

} // namespace korvane::bench
