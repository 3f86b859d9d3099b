#pragma once

#include "local_backend/caller_resolver.h"
#include "local_backend/change_set.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace korvane {

class Connection;
class SecretHasher;

// One running remote procedure: who calls, with which arguments, inside which write.
struct RpcCall
{
    const Caller& caller;
    const QJsonObject& args;
    ChangeSet& changes;
    Connection& connection;
    const SecretHasher& hasher;
    // The address the request came from, for limits on callers without an account.
    const QString& sourceAddress;

    QString text(const char* name) const { return args.value(QLatin1String(name)).toString(); }
    bool isNull(const char* name) const
    {
        const QJsonValue value = args.value(QLatin1String(name));
        return value.isNull() || value.isUndefined();
    }
    bool flag(const char* name) const { return args.value(QLatin1String(name)).toBool(); }
};

// A procedure's answer: a JSON value, or none for a procedure that returns nothing (204).
using RpcResult = std::optional<QJsonValue>;

} // namespace korvane
