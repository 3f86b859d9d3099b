#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

struct BackendOptions
{
    quint16 port = 54321;
    QString dataFile;
    int tokenLifetimeSeconds = 3600;
    QString publicKey = QStringLiteral(KORVANE_BACKEND_KEY_DEFAULT);
    bool autoconfirm = false;
    int emailIntervalSeconds = 60;
    int keepaliveSeconds = 20;
    int refreshReuseSeconds = 10;
    bool enableFaults = false;
    // Serve the dev mailbox (codes on the console and at /__dev/mailbox, the latter
    // only to holders of the key written beside the data file).
    bool devMailbox = false;
    // Where mail links lead when their redirect_to is not allowed; empty: the app's
    // own page for the link's kind.
    QString siteUrl;
    // PBKDF2 rounds for passwords: about 100 ms a hash on a developer's machine.
    int passwordIterations = 50000;
    // Failed password sign-ins per address within the window before 429.
    int signInAttempts = 30;
    int attemptWindowSeconds = 300;
    // Codes mailed to one address within an hour.
    int codeRequestsPerHour = 10;
    // A request's headers, and then its body, must arrive within these times.
    int headerTimeoutMs = 10000;
    int bodyTimeoutMs = 30000;
    int maxConnections = 256;
    // Sync streams hold their connections for hours: they have slots of their own.
    int maxStreams = 256;
    int streamsPerUser = 8;

    // Reads the command line; none (after printing why) when it does not parse.
    static std::optional<BackendOptions> parse(const QStringList& arguments);
    // The file beside the data file that holds the dev mailbox's key.
    QString mailboxKeyFile() const { return dataFile + QStringLiteral(".mailbox-key"); }
};

} // namespace korvane
