#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <functional>

namespace korvane::test {

// A desktop notification server for the tests: it answers Notify (telling `shown`
// the summary and the icon) and GetServerInformation. Header-only, so the server
// that D-Bus starts on demand, a program of its own, uses it too.
class FakeNotificationServer : public QDBusVirtualObject
{
public:
    explicit FakeNotificationServer(std::function<void(const QString& summary, const QString& icon)> shown)
        : m_shown(std::move(shown))
    {
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QLatin1String("Notify")) {
            const QVariantList arguments = message.arguments();
            m_shown(arguments.value(3).toString(), arguments.value(2).toString());
            connection.send(message.createReply(QVariant::fromValue(++m_count)));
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
    std::function<void(const QString&, const QString&)> m_shown;
    uint m_count = 0;
};

} // namespace korvane::test
