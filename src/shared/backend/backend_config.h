#pragma once

#include <QString>
#include <QUrl>

#include <chrono>

namespace korvane {

// Where the hosted backend is and the public key it expects. The build settings give
// the defaults; KORVANE_BACKEND_URL and KORVANE_BACKEND_KEY in the environment win,
// so tests and a second instance can point elsewhere.
struct BackendConfig
{
    QUrl baseUrl;
    QString publicKey;
    std::chrono::milliseconds requestTimeout{15000};
    // Off for a second window that only borrows the main window's session: a refresh
    // there would spend the refresh token the main window holds.
    bool autoRefreshToken = true;

    // The build settings overridden by the environment. Throws std::invalid_argument
    // for an address refused by checkedBaseUrl().
    static BackendConfig fromBuildAndEnvironment();

    // The base address without a trailing slash. Throws std::invalid_argument unless
    // it is https, or http to a loopback host: tokens and passwords never travel in
    // the clear over a real network.
    static QUrl checkedBaseUrl(const QString& address);

    // The session's storage key: "sb-" + the host's first dot-separated label + "-auth-token".
    QString sessionStorageKey() const;
};

bool isLoopbackHost(const QString& host);

} // namespace korvane
