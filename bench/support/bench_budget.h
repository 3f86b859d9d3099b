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
    void stop() { add(m_timer.nsecsElapsed()); }
    // One run timed elsewhere (on another thread).
    void add(qint64 ns) { m_totalNs += ns; ++m_runs; }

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

// One figure of a case at one account size, beside its in-run reference at that
// size: the case holds when figure / reference stays within `limit` at every size.
// A reference of 0 stands for the case's own figure at the smallest size measured,
// for a figure that should not grow with the account (a frame, a keystroke).
struct SizePoint
{
    std::string caseName;
    int size = 0;
    double value = 0;
    std::string unit = "ms";
    double reference = 0;
    std::string referenceName;
    double limit = 2.0;
};

// A frame or keystroke in ms that should not grow with the account: its reference is
// its own figure at the smallest size, within 2x.
SizePoint flatSizePoint(std::string caseName, int size, double ms);

// Runs the benchmark once per account size (accountSizes()), its argument named "tasks".
void accountSizeArgs(benchmark::internal::Benchmark* bench);

// Sets the counters of `point` on `state` ("size", "value", "x_<reference>",
// "limit") and keeps it for printSizeCurves().
void reportSizePoint(benchmark::State& state, const SizePoint& point);
// Prints, for each case reported in this process, its curve over the sizes (the
// median of each size's repetitions) and whether it holds at every size. main()
// calls it after the benchmarks.
void printSizeCurves();

// The middle one of `values` (the upper of the two middle ones): a figure that one
// slow turn of a shared machine does not move.
double median(std::vector<double> values);

} // namespace korvane::bench
