#pragma once

#include "support/fault_proxy.h"

#include <QObject>
#include <QTcpSocket>

namespace korvane::test {

// One client connection through the proxy, with its own connection to the server.
// Requests are read whole (head and Content-Length body) and answered one after
// another, as the client's HTTP stack sends them.
class FaultProxyConnection : public QObject
{
    Q_OBJECT

public:
    FaultProxyConnection(QTcpSocket* client, quint16 upstreamPort, FaultProxy& proxy);

    bool isHeld() const { return m_mode == Mode::Hold || m_mode == Mode::HoldUnsent; }
    // The server answered a held request; the client has not seen the answer.
    bool isAnswerWithheld() const { return m_mode == Mode::Hold && m_answerWithheld; }
    void closeBoth();

private:
    enum class Mode { Pass, LoseAnswer, Hold, HoldUnsent, Cut };

    void onClientReadyRead();
    void onServerReadyRead();
    void onServerDisconnected();
    void handleRequest(const QByteArray& request);
    void forward(const QByteArray& request);
    void answerWithStatus(const QByteArray& target, int status);
    void passCutStream(const QByteArray& data);
    void writeChunk(const QByteArray& payload);

    QTcpSocket* m_client;
    QTcpSocket* m_server = nullptr;
    quint16 m_upstreamPort;
    FaultProxy& m_proxy;
    QByteArray m_pending;
    Mode m_mode = Mode::Pass;
    bool m_closed = false;
    bool m_answerWithheld = false;
    // The cut stream's progress.
    int m_cutAfterLines = 0;
    int m_linesSent = 0;
    bool m_cutHeadSent = false;
    QByteArray m_raw;
    QByteArray m_body;
};

} // namespace korvane::test
