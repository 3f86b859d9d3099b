/*
 * Switches on TCP_NODELAY, which sends small writes without waiting to gather more, for this
 * process's TCP connections to a given remote port. On Linux it walks the open descriptors in
 * /proc/self/fd and picks the matching sockets; elsewhere it does nothing. It reaches only
 * connections open at the time of the call, so later ones need another call.
 */
#include "shared/backend/tcp_no_delay.h"

#ifdef Q_OS_LINUX
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstdlib>
#endif

namespace korvane {

#ifdef Q_OS_LINUX

namespace {

bool isTcpSocketTo(int fd, quint16 port)
{
    int type = 0;
    socklen_t length = sizeof(type);
    // Fails for files and pipes, which are not sockets, and filters out datagram sockets.
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
        return false;
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof(peer);
    // A socket without a peer, such as a listening one, drops out here.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
        return false;
    if (peer.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in*>(&peer)->sin_port) == port;
    if (peer.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_port) == port;
    // Stream sockets of other families, such as Unix ones, have no port to compare.
    return false;
}

} // namespace

void enableTcpNoDelayTowardsPort(quint16 port)
{
    DIR* descriptors = opendir("/proc/self/fd");
    if (!descriptors)
        return;
    const int own = dirfd(descriptors);
    while (const dirent* entry = readdir(descriptors)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are not numbers, and the descriptor of this directory listing
        // itself.
        if (end == entry->d_name || *end != '\0' || fd == own || !isTcpSocketTo(int(fd), port))
            continue;
        int on = 0;
        socklen_t length = sizeof(on);
        if (getsockopt(int(fd), IPPROTO_TCP, TCP_NODELAY, &on, &length) == 0 && on == 0) {
            on = 1;
            setsockopt(int(fd), IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        }
    }
    closedir(descriptors);
}

#else

void enableTcpNoDelayTowardsPort(quint16)
{
}

#endif

} // namespace korvane
