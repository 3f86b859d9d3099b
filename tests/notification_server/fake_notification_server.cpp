// A notification server that D-Bus starts on demand for the tests: it takes the
// well-known name on the session bus it was started for, answers Notify by
// appending the summary to the file named by its argument, and ends with its bus.

#include "support/fake_notification_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString log = QString::fromLocal8Bit(argv[1]);
    korvane::test::FakeNotificationServer server([&log](const QString& summary, const QString&) {
        QFile file(log);
        if (file.open(QIODevice::Append))
            file.write(summary.toUtf8() + '\n');
    });
    // The bus that started this process.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::ActivationBus, QStringLiteral("starter"));
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &server)
        || !bus.registerService(QStringLiteral("org.freedesktop.Notifications")))
        return 1;
    // Ends when the test's bus goes, and in any case after a minute.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        if (!bus.isConnected())
            app.quit();
    });
    watch.start(200);
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
