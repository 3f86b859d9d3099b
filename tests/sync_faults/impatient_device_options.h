#pragma once

#include "support/sync_device.h"

namespace korvane::test {

using namespace std::chrono_literals;

// A device that gives up on a silent server within a second (the stream within a
// few keepalives of a backend started with "--keepalive 1"), so that held requests
// cost little test time.
inline SyncDeviceOptions impatientDeviceOptions(const QString& baseUrl)
{
    SyncDeviceOptions options;
    options.baseUrl = baseUrl;
    options.requestTimeout = 800ms;
    options.client.requestTimeoutMs = 800;
    options.client.streamIdleTimeoutMs = 2500;
    return options;
}

} // namespace korvane::test
