#pragma once

#include <QtGlobal>

namespace korvane {

// Turns Nagle's algorithm off on this process's TCP connections to `port`.
//
// Qt's HTTP stack writes a request's headers and its body in separate writes and
// leaves Nagle's algorithm on, so the body waits for the server's delayed ACK
// (about 40 ms on Linux) before it leaves: a queue of small uploads spends most of
// its time idle. QNetworkAccessManager does not hand out its sockets, so the open
// descriptors are looked through instead. Only Linux does anything; elsewhere this
// is a no-op. Safe to call often: a socket already set is left alone.
void enableTcpNoDelayTowardsPort(quint16 port);

} // namespace korvane
