#include "features/notifications/application/notification_delivery_status.h"
#include "features/notifications/application/freedesktop_notifications.h"
#include "features/notifications/presentation/desktop_notification_service.h"
#include "support/fake_notification_server.h"
#include "support/private_session_bus.h"

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace korvane {
namespace {

const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");

class DesktopNotificationServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!bus.isRunning())
            GTEST_SKIP() << "dbus-daemon is not installed";
        NotificationDeliveryStatus::instance().setProblem({});
    }

    void TearDown() override
    {
        NotificationDeliveryStatus::instance().setProblem({});
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("server"));
    }

    // The server comes up on the bus under its well-known name.
    void startServer()
    {
        QDBusConnection connection = bus.connect(QStringLiteral("server"));
        ASSERT_TRUE(connection.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &server));
        ASSERT_TRUE(connection.registerService(kNotifications));
    }

    // Shows the test notification and waits until the service says which way it went.
    static std::optional<NotificationPath> showTest(DesktopNotificationService& service)
    {
        std::optional<NotificationPath> path;
        service.showTestNotification([&](NotificationPath taken) { path = taken; });
        // The caller checks what the wait ends with.
        static_cast<void>(QTest::qWaitFor([&] { return path.has_value(); }, 3 * FreedesktopNotifications::kCallTimeoutMs));
        return path;
    }

    test::PrivateSessionBus bus;
    // Records what the server on the private bus was asked to show.
    QStringList shown;
    QStringList icons;
    test::FakeNotificationServer server{[this](const QString& summary, const QString& icon) {
        shown << summary;
        icons << icon;
    }};
    QTemporaryDir logDir;
};

TEST_F(DesktopNotificationServiceTest, ANotificationGoesToTheServerWithTheAppsIcon)
{
    startServer();
    DesktopNotificationService service(bus.connect(QStringLiteral("client")));
    EXPECT_EQ(showTest(service), NotificationPath::Desktop);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Уведомления включены")});
    EXPECT_EQ(icons, QStringList{QStringLiteral("korvane")});
    EXPECT_TRUE(NotificationDeliveryStatus::instance().problem().isEmpty());
}

// Nothing answers and there is no tray (the offscreen platform has none): the test
// says so, and the settings learn why.
TEST_F(DesktopNotificationServiceTest, WithoutAServerOrATrayNothingIsClaimedAndTheReasonIsKept)
{
    DesktopNotificationService service(bus.connect(QStringLiteral("client")));
    EXPECT_EQ(showTest(service), NotificationPath::Nowhere);
    const QString problem = NotificationDeliveryStatus::instance().problem();
    EXPECT_TRUE(problem.startsWith(QStringLiteral("Уведомления не могут быть показаны на этом рабочем столе")));
    EXPECT_TRUE(problem.contains(QStringLiteral("org.freedesktop.Notifications"))) << problem.toStdString();

    // A server that comes later is used: nothing was decided once and for all.
    startServer();
    EXPECT_EQ(showTest(service), NotificationPath::Desktop);
    EXPECT_TRUE(NotificationDeliveryStatus::instance().problem().isEmpty());
}

// A server that the bus starts on demand owns no name until the first call: the
// call itself starts it, and the notification is shown.
TEST_F(DesktopNotificationServiceTest, AServerStartedOnDemandShowsTheNotification)
{
    const QString shownLog = logDir.filePath(QStringLiteral("shown.txt"));
    ASSERT_TRUE(bus.addActivatableService(kNotifications, QStringLiteral(KORVANE_FAKE_NOTIFICATION_SERVER) + QLatin1Char(' ') + shownLog));
    DesktopNotificationService service(bus.connect(QStringLiteral("client")));
    EXPECT_EQ(showTest(service), NotificationPath::Desktop);
    EXPECT_TRUE(NotificationDeliveryStatus::instance().problem().isEmpty());
    QFile shown(shownLog);
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(shown.readAll()).trimmed(), QStringLiteral("Уведомления включены"));
}

// A notification server that answers every question with the error it is told, or
// (told none) leaves it to the bus to say it knows no such method.
class RefusingNotificationServer : public QDBusVirtualObject
{
public:
    QString errorName;

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (errorName.isEmpty())
            return false;
        connection.send(message.createErrorReply(errorName, QStringLiteral("not today")));
        return true;
    }
};

// The probe tells a server that is there, whatever it answers, from one nobody runs;
// the settings learn the same.
TEST_F(DesktopNotificationServiceTest, AServerThatAnswersTheProbeWithAnErrorIsPresent)
{
    RefusingNotificationServer refusing;
    const auto probe = [&]() -> std::optional<QString> {
        FreedesktopNotifications notifications(bus.connect(QStringLiteral("client")));
        std::optional<QString> answer;
        notifications.probe([&](const QString& error) { answer = error; });
        if (!QTest::qWaitFor([&] { return answer.has_value(); }, 3 * FreedesktopNotifications::kCallTimeoutMs))
            return std::nullopt;
        NotificationDeliveryStatus::instance().setProblem(QStringLiteral("unknown"));
        DesktopNotificationService service(bus.connect(QStringLiteral("client")));
        service.probeServer();
        const bool reported = QTest::qWaitFor(
            [] { return NotificationDeliveryStatus::instance().problem() != QStringLiteral("unknown"); },
            3 * FreedesktopNotifications::kCallTimeoutMs);
        EXPECT_TRUE(reported);
        EXPECT_EQ(NotificationDeliveryStatus::instance().problem().isEmpty(), answer->isEmpty());
        return answer;
    };

    const std::optional<QString> nobody = probe();
    ASSERT_TRUE(nobody.has_value());
    EXPECT_EQ(*nobody, QStringLiteral("служба org.freedesktop.Notifications не отвечает"));

    QDBusConnection connection = bus.connect(QStringLiteral("server"));
    ASSERT_TRUE(connection.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &refusing));
    ASSERT_TRUE(connection.registerService(kNotifications));
    for (const char* errorName : {"org.freedesktop.DBus.Error.Failed", "org.example.Notifications.Busy", ""}) {
        SCOPED_TRACE(errorName);
        refusing.errorName = QString::fromLatin1(errorName);
        const std::optional<QString> answer = probe();
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->isEmpty()) << answer->toStdString();
    }
    connection.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
}

TEST_F(DesktopNotificationServiceTest, WithoutASessionBusTheReasonSaysSo)
{
    DesktopNotificationService service(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                      QStringLiteral("client")));
    service.probeServer();
    ASSERT_TRUE(QTest::qWaitFor([] { return !NotificationDeliveryStatus::instance().problem().isEmpty(); }, 5000));
    EXPECT_TRUE(NotificationDeliveryStatus::instance().problem().contains(QStringLiteral("нет сеанса D-Bus")));
}

} // namespace
} // namespace korvane
