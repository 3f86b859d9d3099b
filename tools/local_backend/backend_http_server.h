#pragma once

#include "local_backend/backend_reply.h"

#include <QAbstractHttpServer>

#include <functional>
#include <optional>

namespace korvane {

struct BackendRequest;
class FaultPlan;
class GuardedTcpServer;

// The HTTP side: turns Qt's requests into BackendRequest, hands them to the
// dispatcher and writes its reply. A streaming route takes the socket over instead.
class BackendHttpServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    using Dispatcher = std::function<BackendReply(const BackendRequest&)>;
    // For a streaming route: either a refusal to answer, or the stream took the
    // socket over (and cuts it after the given number of lines when that is set).
    struct StreamAnswer
    {
        bool isStreamRoute = false;
        std::optional<BackendReply> refusal;
    };
    using StreamOpener = std::function<StreamAnswer(const BackendRequest&, QTcpSocket*, std::optional<int> cutAfterLines)>;

    // With `faults` set, each request is first checked against the test fault plan.
    BackendHttpServer(Dispatcher dispatcher, StreamOpener streamOpener, FaultPlan* faults, QObject* parent = nullptr);

    // Listens on the guarded server, and answers only requests whose Host header
    // names one of `hosts`, with any port (a web page whose own name was made to
    // point at 127.0.0.1 through DNS still sends that name).
    void listenOn(GuardedTcpServer* server, const QByteArrayList& hosts);

    // Header values holding CR or LF are left out: no value may start a header of its own.
    static void writeReply(QTcpSocket* socket, const BackendReply& reply);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    bool isKnownHost(const BackendRequest& request) const;
    void answer(QTcpSocket* socket, const BackendReply& reply);

    Dispatcher m_dispatcher;
    StreamOpener m_streamOpener;
    FaultPlan* m_faults;
    GuardedTcpServer* m_server = nullptr;
    QByteArrayList m_hosts;
};

} // namespace korvane
