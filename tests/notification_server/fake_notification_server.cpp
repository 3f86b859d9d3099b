// A notification server that D-Bus starts on demand for the tests: it takes the
// well-known name on the session bus it was started for, answers Notify by
// appending the summary to the file named by its argument, and ends with its bus.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QTimer>

namespace {

class Server : public QDBusVirtualObject
{
public:
    explicit Server(QString log)
        : m_log(std::move(log))
    {
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QLatin1String("Notify")) {
            QFile file(m_log);
            if (file.open(QIODevice::Append))
                file.write(message.arguments().value(3).toString().toUtf8() + '\n');
            connection.send(message.createReply(QVariant::fromValue(uint(++m_count))));
            return true;
        }
        if (message.member() == QLatin1String("GetServerInformation")) {
            connection.send(message.createReply(
                {QStringLiteral("fake"), QStringLiteral("korvane tests"), QStringLiteral("1"), QStringLiteral("1.2")}));
            return true;
        }
        return false;
    }

private:
    QString m_log;
    uint m_count = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Server server(QString::fromLocal8Bit(argv[1]));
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
