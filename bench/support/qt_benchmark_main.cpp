// The main of every benchmark: a QCoreApplication, so queued notifications and
// Qt's event loop work as they do in the app.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <ctime>

int main(int argc, char** argv)
{
    // As the app does: read the local zone once, not on every conversion.
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
