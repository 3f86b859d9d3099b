#pragma once

#include "local_backend/backend_reply.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace korvane {

struct BackendRequest;
struct Caller;
class AuthService;
class CallerResolver;
class ChangeCommitter;
class Connection;
class SecretHasher;

// Remote procedures under /rest/v1/rpc/<name>.
class RpcService
{
public:
    RpcService(Connection& connection, const CallerResolver& callers, const SecretHasher& hasher,
               ChangeCommitter& committer, AuthService& auth);

    BackendReply handle(const BackendRequest& request, const QString& name);

private:
    Connection& m_connection;
    const CallerResolver& m_callers;
    const SecretHasher& m_hasher;
    ChangeCommitter& m_committer;
    AuthService& m_auth;
};

} // namespace korvane
