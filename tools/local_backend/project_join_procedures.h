#pragma once

#include "local_backend/attempt_limiter.h"
#include "local_backend/rpc_call.h"

namespace korvane {

// Joining a project by its older invite code or by an invite link's token. Wrong
// passwords are counted per caller and link (or code); too many in a short time are
// refused.
class ProjectJoinProcedures
{
public:
    RpcResult joinByCode(const RpcCall& call);
    RpcResult joinByToken(const RpcCall& call);

private:
    AttemptLimiter m_failedPasswords{5, 15 * 60 * 1000};
};

} // namespace korvane
