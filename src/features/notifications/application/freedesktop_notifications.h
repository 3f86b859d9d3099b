#pragma once

#include <QHash>
#include <QString>

namespace korvane {

// The desktop's notification server over the session D-Bus
// (org.freedesktop.Notifications). A repeated id replaces the shown notification.
class FreedesktopNotifications
{
public:
    // True when the server took the notification; false without a session bus, a
    // server, or an answer in time, so the caller can fall back.
    bool notify(int id, const QString& title, const QString& body);

private:
    // Our notification id → the server's id of the one it shows.
    QHash<int, uint> m_serverIds;
};

} // namespace korvane
