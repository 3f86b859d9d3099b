#include "support/cutting_proxy.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace korvane::test {

namespace {

// Where the stream is to be cut: a few bytes into the line after the first whole
// data line, or -1 while that line has not ended. `state` counts down: 1 until a
// data line starts, then 0 until it ends.
qsizetype cutPoint(const QByteArray& bytes, int* state)
{
    qsizetype from = 0;
    if (*state == 1) {
        from = bytes.indexOf("{\"data\":");
        if (from < 0)
            return -1;
        *state = 0;
    }
    const qsizetype end = bytes.indexOf("}\n", from);
    if (end < 0)
        return -1;
    *state = -1;
    return qMin(end + 2 + 40, bytes.size());
}

} // namespace

CuttingProxy::CuttingProxy(quint16 targetPort, bool cutFirst)
    : m_targetPort(targetPort)
    , m_cutFirst(cutFirst)
{
    connect(&m_server, &QTcpServer::newConnection, this, &CuttingProxy::onNewConnection);
    m_server.listen(QHostAddress::LocalHost, 0);
}

void CuttingProxy::onNewConnection()
{
    while (QTcpSocket* client = m_server.nextPendingConnection()) {
        const int index = int(m_requests.size());
        m_requests.append(QByteArray());
        auto* upstream = new QTcpSocket(client);
        upstream->connectToHost(QHostAddress::LocalHost, m_targetPort);
        auto state = std::make_shared<int>(index == 0 && m_cutFirst ? 1 : -1);
        connect(client, &QTcpSocket::readyRead, upstream, [this, client, upstream, index] {
            const QByteArray bytes = client->readAll();
            m_requests[index].append(bytes);
            upstream->write(bytes);
        });
        connect(upstream, &QTcpSocket::readyRead, client, [client, upstream, state] {
            const QByteArray bytes = upstream->readAll();
            const qsizetype cut = *state >= 0 ? cutPoint(bytes, state.get()) : -1;
            if (cut < 0) {
                client->write(bytes);
                return;
            }
            // Closing (not aborting) hands over what was written before the break.
            client->write(bytes.left(cut));
            upstream->abort();
            client->disconnectFromHost();
        });
        connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }
}

} // namespace korvane::test
