#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <optional>

namespace korvane::test {

// One way of making a request fail on its way between client and server.
struct InjectedFault
{
    enum class Kind {
        // The connection closes before the request reaches the server.
        CloseUnanswered,
        // The server handles the request; its answer is lost with the connection.
        LoseAnswer,
        // The server handles the request; its answer never comes (the client times out).
        Hold,
        // The request waits forever without reaching the server.
        HoldUnsent,
        // An error answer in place of the server's.
        Status,
        // A streamed answer stops after `cutAfterLines` lines and half of the next.
        CutStream,
    };

    Kind kind = Kind::Status;
    int status = 500;
    int cutAfterLines = 0;

    static InjectedFault closeUnanswered() { return {Kind::CloseUnanswered}; }
    static InjectedFault loseAnswer() { return {Kind::LoseAnswer}; }
    static InjectedFault hold() { return {Kind::Hold}; }
    static InjectedFault holdUnsent() { return {Kind::HoldUnsent}; }
    static InjectedFault answer(int code) { return {Kind::Status, code}; }
    static InjectedFault cutStream(int lines) { return {Kind::CutStream, 0, lines}; }

    QString name() const;
};

// A request as the proxy saw it.
struct ProxiedRequest
{
    int index = 0;
    QByteArray method;
    QByteArray target;
    std::optional<InjectedFault> fault;
    qint64 atMs = 0;
};

class FaultProxyConnection;

// An HTTP/1.1 proxy on 127.0.0.1 in front of the loopback backend. Every request is
// numbered and passed on unchanged unless the planner picks a fault for it.
class FaultProxy : public QObject
{
    Q_OBJECT

public:
    using Planner = std::function<std::optional<InjectedFault>(const ProxiedRequest&)>;

    explicit FaultProxy(quint16 upstreamPort, QObject* parent = nullptr);
    ~FaultProxy() override;

    quint16 port() const { return m_server.serverPort(); }
    QString baseUrl() const;

    void setPlanner(Planner planner) { m_planner = std::move(planner); }
    // Fails the n-th (from 0) request from now on whose target starts with `prefix`.
    void failNth(int n, InjectedFault fault, const QByteArray& prefix = {});
    void clearFaults() { m_planner = {}; }
    // Closes every held connection.
    void releaseHeld();

    const QList<ProxiedRequest>& requests() const { return m_requests; }
    int faultsInjected() const { return m_faultsInjected; }
    int heldCount() const;
    // Held requests that the server has answered.
    int withheldAnswerCount() const;

    // Called by the connections.
    std::optional<InjectedFault> admit(const QByteArray& method, const QByteArray& target);

private:
    QTcpServer m_server;
    quint16 m_upstreamPort;
    Planner m_planner;
    QList<ProxiedRequest> m_requests;
    QList<QPointer<FaultProxyConnection>> m_connections;
    int m_faultsInjected = 0;
};

} // namespace korvane::test
