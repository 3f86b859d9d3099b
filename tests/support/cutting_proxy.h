#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

namespace korvane::test {

// A TCP relay on 127.0.0.1 to another local port that breaks the first sync
// stream just after its first whole data line: a link that drops in the middle
// of a download.
class CuttingProxy : public QObject
{
    Q_OBJECT

public:
    CuttingProxy(quint16 targetPort, bool cutFirst = true);

    quint16 port() const { return m_server.serverPort(); }
    // What each client sent first (its request), in connection order.
    const QList<QByteArray>& requests() const { return m_requests; }

private:
    void onNewConnection();

    QTcpServer m_server;
    quint16 m_targetPort;
    bool m_cutFirst;
    QList<QByteArray> m_requests;
};

} // namespace korvane::test
