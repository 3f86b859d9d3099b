// The main of every benchmark: a QCoreApplication (a QApplication for the ones that
// open windows), so queued notifications and Qt's event loop work as in the app.
#ifdef KORVANE_BENCH_GUI
#include <QApplication>
#else
#include <QCoreApplication>
#endif

#include "support/bench_budget.h"
#include "support/shared_fixture.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

namespace korvane::bench {

namespace {

std::vector<std::function<void()>>& destroyers()
{
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

void destroyBeforeApplication(std::function<void()> destroy)
{
    destroyers().push_back(std::move(destroy));
}

void destroySharedFixtures()
{
    while (!destroyers().empty()) {
        const std::function<void()> destroy = std::move(destroyers().back());
        destroyers().pop_back();
        destroy();
    }
}

} // namespace korvane::bench

int main(int argc, char** argv)
{
    // As the app does: read the local zone once, not on every conversion.
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
#ifdef KORVANE_BENCH_GUI
    // Windows open on the offscreen platform, as in the widget tests.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    korvane::bench::printSizeCurves();
    korvane::bench::destroySharedFixtures();
    benchmark::Shutdown();
    return 0;
}
