#include "support/bench_budget.h"

#include <algorithm>
#include <map>

namespace korvane::bench {

namespace {

// The latest repetition's mean of each reference in this process.
std::map<std::string, double>& references()
{
    static std::map<std::string, double> means;
    return means;
}

} // namespace

void BudgetClock::reportReference(benchmark::State& state, const std::string& name) const
{
    references()[name] = meanMs();
    state.counters["ms"] = meanMs();
}

void BudgetClock::reportBudget(benchmark::State& state, double budgetMs, const std::string& reference) const
{
    state.counters["ms"] = meanMs();
    state.counters["budget_ms"] = budgetMs;
    state.counters["x_budget"] = meanMs() / budgetMs;
    if (reference.empty())
        return;
    const auto found = references().find(reference);
    if (found != references().end() && found->second > 0)
        state.counters["x_" + reference] = meanMs() / found->second;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace korvane::bench
