#include "shared/backend/tcp_no_delay.h"
#include "support/qt_printers.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace korvane {
namespace {

#ifdef Q_OS_LINUX

bool noDelayOf(qintptr descriptor)
{
    int on = 0;
    socklen_t length = sizeof(on);
    getsockopt(int(descriptor), IPPROTO_TCP, TCP_NODELAY, &on, &length);
    return on != 0;
}

// Only connections to the given port change; the server's own end (whose peer is
// the client's port) and other connections are left as they are.
TEST(TcpNoDelay, IsTurnedOnForConnectionsToThePortOnly)
{
    QTcpServer server;
    QTcpServer other;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    QTcpSocket unrelated;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    unrelated.connectToHost(QHostAddress::LocalHost, other.serverPort());
    ASSERT_TRUE(client.waitForConnected(5000));
    ASSERT_TRUE(unrelated.waitForConnected(5000));
    ASSERT_TRUE(server.waitForNewConnection(5000));
    QTcpSocket* accepted = server.nextPendingConnection();
    ASSERT_NE(accepted, nullptr);
    ASSERT_FALSE(noDelayOf(client.socketDescriptor()));

    enableTcpNoDelayTowardsPort(server.serverPort());

    EXPECT_TRUE(noDelayOf(client.socketDescriptor()));
    EXPECT_FALSE(noDelayOf(unrelated.socketDescriptor()));
    EXPECT_FALSE(noDelayOf(accepted->socketDescriptor()));
    enableTcpNoDelayTowardsPort(server.serverPort()); // again: nothing to do, nothing breaks
    EXPECT_TRUE(noDelayOf(client.socketDescriptor()));
}

#endif

} // namespace
} // namespace korvane
