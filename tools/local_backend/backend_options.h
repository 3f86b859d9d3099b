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
    bool enableFaults = false;

    // Reads the command line; none (after printing why) when it does not parse.
    static std::optional<BackendOptions> parse(const QStringList& arguments);
};

} // namespace korvane
