/*
 * Listens on a free local port and gives each accepted socket a connection object that relays to
 * the upstream port. admit() logs a request and asks the planner, if one is set, which fault it
 * should suffer. Connections are tracked through weak pointers, so the counts and releaseHeld()
 * skip those already gone.
 */
#include "support/fault_proxy.h"

#include "support/fault_proxy_connection.h"

#include <QDateTime>

namespace korvane::test {

QString InjectedFault::name() const
{
    switch (kind) {
    case Kind::CloseUnanswered:
        return QStringLiteral("closed unanswered");
    case Kind::LoseAnswer:
        return QStringLiteral("answer lost");
    case Kind::Hold:
        return QStringLiteral("time-out");
    case Kind::HoldUnsent:
        return QStringLiteral("held unsent");
    case Kind::Status:
        return QStringLiteral("HTTP %1").arg(status);
    case Kind::CutStream:
        return QStringLiteral("stream cut after %1 lines").arg(cutAfterLines);
    }
    return {};
}

FaultProxy::FaultProxy(quint16 upstreamPort, QObject* parent)
    : QObject(parent)
    , m_upstreamPort(upstreamPort)
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            m_connections.append(new FaultProxyConnection(socket, m_upstreamPort, *this));
        // Pointers to deleted connections have turned null and are dropped here, so the list does
        // not grow with every past connection.
        m_connections.removeAll(nullptr);
    });
}

FaultProxy::~FaultProxy()
{
    // Listening stops first, then the connections still held are closed rather than left waiting.
    m_server.close();
    releaseHeld();
}

QString FaultProxy::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void FaultProxy::failNth(int n, InjectedFault fault, const QByteArray& prefix)
{
    // The count lives on the heap so that copies of the planner share it. It starts at zero and
    // only targets with the prefix advance it: n = 1 lets the first match through and fails the
    // second, once.
    auto seen = std::make_shared<int>(0);
    m_planner = [n, fault, prefix, seen](const ProxiedRequest& request) -> std::optional<InjectedFault> {
        if (!request.target.startsWith(prefix))
            return std::nullopt;
        return (*seen)++ == n ? std::optional<InjectedFault>(fault) : std::nullopt;
    };
}

void FaultProxy::releaseHeld()
{
    for (const QPointer<FaultProxyConnection>& connection : std::as_const(m_connections)) {
        if (connection && connection->isHeld())
            connection->closeBoth();
    }
}

int FaultProxy::heldCount() const
{
    int held = 0;
    for (const QPointer<FaultProxyConnection>& connection : m_connections)
        held += connection && connection->isHeld() ? 1 : 0;
    return held;
}

int FaultProxy::withheldAnswerCount() const
{
    int withheld = 0;
    for (const QPointer<FaultProxyConnection>& connection : m_connections)
        withheld += connection && connection->isAnswerWithheld() ? 1 : 0;
    return withheld;
}

std::optional<InjectedFault> FaultProxy::admit(const QByteArray& method, const QByteArray& target)
{
    // The index is the number of requests logged before this one. The time is in milliseconds and
    // wraps every 100 seconds.
    ProxiedRequest request{int(m_requests.size()), method, target, std::nullopt, QDateTime::currentMSecsSinceEpoch() % 100000};
    if (m_planner)
        request.fault = m_planner(request);
    if (request.fault)
        ++m_faultsInjected;
    // Logged after planning, so the entry carries its fault, and the planner does not yet find the
    // current request in the log.
    m_requests.append(request);
    return request.fault;
}

} // namespace korvane::test
