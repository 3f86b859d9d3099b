// Parsing one typical quick-add line: the dialog re-parses on every keystroke.
#include "features/quick_add/domain/quick_add_highlight_rules.h"
#include "features/quick_add/domain/quick_add_parser.h"

#include <QDateTime>
#include <QString>

#include <benchmark/benchmark.h>

namespace {

const QString kTypicalLine = QStringLiteral("Позвонить врачу завтра в 10:30 #Здоровье @звонки p1");

void parseTypicalLine(benchmark::State& state)
{
    const korvane::QuickAddParser parser;
    // A fixed moment, so that every run parses the same line against the same clock and the
    // figures of different days can be compared.
    const QDateTime now(QDate(2025, 3, 12), QTime(14, 0));
    // DoNotOptimize keeps the compiler from dropping a parse whose result nothing reads.
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.parse(kTypicalLine, now));
}
BENCHMARK(parseTypicalLine)->Unit(benchmark::kMicrosecond);

void highlightTypicalLine(benchmark::State& state)
{
    korvane::QuickAddHighlightRules::ranges(kTypicalLine); // compile the rules outside the timing
    for (auto _ : state)
        benchmark::DoNotOptimize(korvane::QuickAddHighlightRules::ranges(kTypicalLine));
}
BENCHMARK(highlightTypicalLine)->Unit(benchmark::kMicrosecond);

} // namespace

