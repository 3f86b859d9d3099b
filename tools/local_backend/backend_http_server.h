#pragma once

#include <QAbstractHttpServer>

#include <functional>
#include <optional>

namespace korvane {

struct BackendReply;
struct BackendRequest;
class FaultPlan;

// The HTTP side: turns Qt's requests into BackendRequest, hands them to the
// dispatcher and writes its reply. A streaming route takes the socket over instead.
class BackendHttpServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    using Dispatcher = std::function<BackendReply(const BackendRequest&)>;
    // Returns true when it took the socket (a long-lived stream), which it then cuts
    // after the given number of lines when that is set.
    using StreamOpener = std::function<bool(const BackendRequest&, QTcpSocket*, std::optional<int> cutAfterLines)>;

    // With `faults` set, each request is first checked against the test fault plan.
    BackendHttpServer(Dispatcher dispatcher, StreamOpener streamOpener, FaultPlan* faults, QObject* parent = nullptr);

    static void writeReply(QTcpSocket* socket, const BackendReply& reply);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Dispatcher m_dispatcher;
    StreamOpener m_streamOpener;
    FaultPlan* m_faults;
};

} // namespace korvane
