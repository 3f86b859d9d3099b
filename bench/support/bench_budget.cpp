/*
 * Collects benchmark figures while the cases run and turns them into ratios, either against a
 * budget or a named reference, or as a curve over account sizes. The clock's reports look up means
 * stored by earlier benchmarks, so a reference has to run before the cases that name it. Size
 * points are gathered per case and judged only when the curves are printed, because the medians
 * need all the repetitions. Both stores last for the process and have no lock.
 */
#include "support/bench_budget.h"

#include "support/bench_account.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace korvane::bench {

namespace {

// The latest repetition's mean of each reference in this process.
std::map<std::string, double>& references()
{
    static std::map<std::string, double> means;
    return means;
}

// Every repetition of every size of one case.
struct SizeCurve
{
    std::string unit;
    std::string referenceName;
    double limit = 0;
    std::map<int, std::vector<double>> values;
    std::map<int, std::vector<double>> references;
};

// In the order the cases were first reported.
std::vector<std::pair<std::string, SizeCurve>>& sizeCurves()
{
    static std::vector<std::pair<std::string, SizeCurve>> curves;
    return curves;
}

SizeCurve& curveOf(const SizePoint& point)
{
    auto& curves = sizeCurves();
    const auto found = std::find_if(curves.begin(), curves.end(), [&](const auto& c) { return c.first == point.caseName; });
    if (found != curves.end())
        return found->second;
    // The first point of a case fixes its unit, reference name and limit; later points under that
    // name add figures only. The returned reference holds until another new case is appended,
    // which may move the vector's elements.
    curves.push_back({point.caseName, SizeCurve{point.unit, point.referenceName, point.limit, {}, {}}});
    return curves.back().second;
}

std::string sizeLabel(int size)
{
    return size % 1000 == 0 ? std::to_string(size / 1000) + "k" : std::to_string(size);
}

// The ratio at each size, against the reference of that size or the smallest size's figure.
std::map<int, double> ratiosOf(const SizeCurve& curve)
{
    std::map<int, double> ratios;
    if (curve.values.empty())
        return ratios;
    // The map is sorted by size, so its first entry is the smallest size whatever order the sizes
    // ran in.
    const double smallest = median(curve.values.begin()->second);
    for (const auto& [size, values] : curve.values) {
        // Without a named reference, medians of 2 ms at 1k and 3 ms at 10k give x1.00 and x1.50.
        // The at() finds its size because reportSizePoint() fills both maps together.
        const double reference = curve.referenceName.empty() ? smallest : median(curve.references.at(size));
        ratios[size] = reference > 0 ? median(values) / reference : 0;
    }
    return ratios;
}

void printCurve(const std::string& name, const SizeCurve& curve)
{
    const std::map<int, double> ratios = ratiosOf(curve);
    std::string over;
    std::printf("%-44s", name.c_str());
    for (const auto& [size, values] : curve.values) {
        std::printf("  %5s: %9.2f %-3s x%-6.2f", sizeLabel(size).c_str(), median(values), curve.unit.c_str(), ratios.at(size));
        // A ratio equal to the limit still holds; sizes above it are gathered as, for example,
        // "10k,100k".
        if (ratios.at(size) > curve.limit)
            over += (over.empty() ? "" : ",") + sizeLabel(size);
    }
    std::printf("  | limit x%.2f vs %s: %s\n", curve.limit,
                curve.referenceName.empty() ? "its smallest size" : curve.referenceName.c_str(),
                over.empty() ? "holds" : ("OVER at " + over).c_str());
}

} // namespace

SizePoint flatSizePoint(std::string caseName, int size, double ms)
{
    // The reference name stays empty, which makes ratiosOf() compare with the smallest size, and
    // the limit keeps its default of 2.
    SizePoint point;
    point.caseName = std::move(caseName);
    point.size = size;
    point.value = ms;
    return point;
}

void accountSizeArgs(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("tasks");
    for (int size : accountSizes())
        bench->Arg(size);
}

void reportSizePoint(benchmark::State& state, const SizePoint& point)
{
    SizeCurve& curve = curveOf(point);
    curve.values[point.size].push_back(point.value);
    curve.references[point.size].push_back(point.reference);
    state.counters["size"] = point.size;
    state.counters[point.unit] = point.value;
    state.counters["limit"] = point.limit;
    // A case measured against its own smallest size gets no ratio counter here; its ratio appears
    // only in the printed curve.
    if (!point.referenceName.empty() && point.reference > 0) {
        state.counters[point.referenceName + "_" + point.unit] = point.reference;
        state.counters["x_" + point.referenceName] = point.value / point.reference;
    }
}

void printSizeCurves()
{
    if (sizeCurves().empty())
        return;
    std::printf("\n== size curves (median of the repetitions; x = ratio to the in-run reference)\n");
    for (const auto& [name, curve] : sizeCurves())
        printCurve(name, curve);
    std::fflush(stdout);
}

void BudgetClock::reportReference(benchmark::State& state, const std::string& name) const
{
    references()[name] = meanMs();
    state.counters["ms"] = meanMs();
}

void BudgetClock::reportBudget(benchmark::State& state, double budgetMs, const std::string& reference) const
{
    state.counters["ms"] = meanMs();
    state.counters["budget_ms"] = budgetMs;
    // The budget must not be zero. A mean of 12 ms against a budget of 16 gives 0.75, and a value
    // above 1 is over budget.
    state.counters["x_budget"] = meanMs() / budgetMs;
    if (reference.empty())
        return;
    const auto found = references().find(reference);
    // If the reference has not run, for instance because a filter left it out, the counter is
    // omitted.
    if (found != references().end() && found->second > 0)
        state.counters["x_" + reference] = meanMs() / found->second;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // The list is a copy, so sorting leaves the caller's order alone. Of 1, 2, 3, 4 it takes index
    // 2, which is 3; an empty list gives 0.
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace korvane::bench
