/*
 * Keeps a table from procedure name to the function that runs it, with the argument names it
 * takes. Requests enter through handle with the name already split off. The service holds
 * references to the objects it is given, so each of them must outlive it.
 */
#pragma once

#include "local_backend/backend_reply.h"
#include "local_backend/guest_share_procedure.h"
#include "local_backend/project_join_procedures.h"
#include "local_backend/rpc_call.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace korvane {

struct BackendRequest;
class AuthService;
class CallerResolver;
class ChangeCommitter;
class Connection;
class SecretHasher;

// Remote procedures under /rest/v1/rpc/<name>: arguments by name, one write
// transaction per call, refusals as the table interface's errors.
class RpcService
{
public:
    RpcService(Connection& connection, const CallerResolver& callers, const SecretHasher& hasher,
               ChangeCommitter& committer, AuthService& auth);

    BackendReply handle(const BackendRequest& request, const QString& name);

private:
    struct Procedure
    {
        // Names rather than positions, since a call passes its arguments by name.
        QStringList parameters;
        std::function<RpcResult(const RpcCall&)> run;
        // False unless a registration sets it, so a new procedure has to opt in explicitly.
        bool allowsAnonymous = false;
    };

    void registerProcedures();
    BackendReply call(const BackendRequest& request, const QString& name);

    Connection& m_connection;
    const CallerResolver& m_callers;
    const SecretHasher& m_hasher;
    ChangeCommitter& m_committer;
    AuthService& m_auth;
    ProjectJoinProcedures m_joins;
    GuestShareProcedure m_guestShares;
    QHash<QString, Procedure> m_procedures;
};

} // namespace korvane
