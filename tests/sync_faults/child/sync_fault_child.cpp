// A device in its own process, so that a test can kill it at a chosen moment: it
// signs in, writes a burst of changes, connects and runs until everything is
// uploaded and applied. It prints WROTE, CONNECTED, APPLYING (when asked to stop
// inside the apply of downloaded rows) and DONE.

#include "support/sync_device.h"
#include "sync_faults/change_burst.h"
#include "sync_faults/sync_snapshot.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace korvane::test;

void say(const char* line)
{
    std::puts(line);
    std::fflush(stdout);
}

// Called by a trigger for every row written into the tasks storage: from the third
// on it stops for good, inside the apply's transaction, and waits to be killed.
void pauseInsideApply(sqlite3_context* context, int, sqlite3_value**)
{
    static int rows = 0;
    if (++rows >= 3) {
        say("APPLYING");
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    sqlite3_result_null(context);
}

void stopInsideApply(SyncDevice& device)
{
    sqlite3_create_function_v2(device.sync().connection().handle(), "fault_child_pause", 0, SQLITE_UTF8, nullptr,
                               &pauseInsideApply, nullptr, nullptr, nullptr);
    device.exec(QStringLiteral("CREATE TEMP TRIGGER fault_child_apply AFTER INSERT ON main.sync_data__tasks"
                               " BEGIN SELECT fault_child_pause(); END"));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("url"), QStringLiteral("Backend address."), QStringLiteral("URL")},
                       {QStringLiteral("db"), QStringLiteral("Database file."), QStringLiteral("PATH")},
                       {QStringLiteral("email"), QStringLiteral("Account."), QStringLiteral("EMAIL")},
                       {QStringLiteral("tag"), QStringLiteral("Prefix of the burst's ids."), QStringLiteral("TAG")},
                       {QStringLiteral("burst"), QStringLiteral("Tasks in the burst."), QStringLiteral("N")},
                       {QStringLiteral("stop-inside-apply"), QStringLiteral("Stop inside the apply of downloaded rows.")}});
    parser.process(app);

    SyncDeviceOptions options;
    options.baseUrl = parser.value(QStringLiteral("url"));
    options.path = parser.value(QStringLiteral("db"));
    SyncDevice device(options);
    device.signIn(parser.value(QStringLiteral("email")));
    ChangeBurst(parser.value(QStringLiteral("tag")), parser.value(QStringLiteral("burst")).toInt()).write(device);
    say("WROTE");
    if (parser.isSet(QStringLiteral("stop-inside-apply")))
        stopInsideApply(device);
    device.connect();
    say("CONNECTED");
    const bool settled = SyncDevice::waitFor([&] { return isSettled(device); }, 30000);
    say(settled ? "DONE" : "GAVE UP");
    device.disconnect();
    return settled ? 0 : 1;
}
