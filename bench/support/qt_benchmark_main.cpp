// The main of every benchmark: a QCoreApplication (a QApplication for the ones that
// open windows), so queued notifications and Qt's event loop work as in the app.
#ifdef KORVANE_BENCH_GUI
#include <QApplication>
#else
#include <QCoreApplication>
#endif

#include <benchmark/benchmark.h>

#include <ctime>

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
    benchmark::Shutdown();
    return 0;
}
