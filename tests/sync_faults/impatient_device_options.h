#pragma once

#include "shared/backend/backend_client.h"
#include "support/await_task.h"
#include "support/build_speed_factor.h"
#include "support/local_backend_process.h"
#include "support/sync_device.h"

#include <memory>

namespace korvane::test {

using namespace std::chrono_literals;

// A device that gives up on a silent server within a second (the stream within a
// few keepalives of a backend started with "--keepalive 1"), so that held requests
// cost little test time.
inline SyncDeviceOptions impatientDeviceOptions(const QString& baseUrl)
{
    SyncDeviceOptions options;
    options.baseUrl = baseUrl;
    options.requestTimeout = 800ms * kBuildSpeedFactor;
    options.client.requestTimeoutMs = 800 * kBuildSpeedFactor;
    options.client.streamIdleTimeoutMs = 2500 * kBuildSpeedFactor;
    return options;
}

// The loopback backend such devices talk to: sign-up signs in at once, and the
// stream's keepalive comes every second, so that their short stream time-out only
// fires on a stream that has really gone silent.
inline std::unique_ptr<LocalBackendProcess> startBackendForImpatientDevices()
{
    return std::make_unique<LocalBackendProcess>(
        QStringList{QStringLiteral("--autoconfirm"), QStringLiteral("--keepalive"), QStringLiteral("1")});
}

// Makes an account on that backend through a client with the ordinary time-out, and
// gives its user id. Impatient devices only sign in to it: a sign-up that gets no
// answer in time cannot simply be made again, since it may have made the account.
inline QString signUpPatiently(const LocalBackendProcess& backend, const QString& email)
{
    BackendConfig config;
    config.baseUrl = QUrl(backend.baseUrl());
    config.publicKey = LocalBackendProcess::publicKey();
    BackendClient client(config, nullptr);
    await(client.auth().signUp(email, QStringLiteral("secret-pass-1"), QStringLiteral("korvane://auth/confirm")));
    return client.auth().currentSession()->user.id;
}

} // namespace korvane::test
