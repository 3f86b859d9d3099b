#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

namespace korvane {

// The desktop's notification server over the session D-Bus
// (org.freedesktop.Notifications). A repeated id replaces the shown notification.
// The calls never wait: the bus may first start the server on demand.
class FreedesktopNotifications : public QObject
{
    Q_OBJECT

public:
    // How long the server (started on demand, perhaps) has to answer.
    static constexpr int kCallTimeoutMs = 10000;

    // `error` is empty when the server took the call; otherwise it says why not, in
    // words for the person (the bus's own error goes to the log).
    using Answer = std::function<void(const QString& error)>;

    explicit FreedesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    void notify(int id, const QString& title, const QString& body, Answer answered);
    // Asks the server who it is, which also starts it when the bus knows how.
    void probe(Answer answered);

private:
    // Whether an error reply still shows that a server is there.
    enum class ErrorReply
    {
        CountsAsFailure,
        CountsAsAnswer,
    };

    void call(const QString& method, const QVariantList& arguments, std::function<void(const QVariantList&)> took,
              Answer answered, ErrorReply errorReply = ErrorReply::CountsAsFailure);

    QDBusConnection m_bus;
    // Our notification id → the server's id of the one it shows.
    QHash<int, uint> m_serverIds;
};

} // namespace korvane
