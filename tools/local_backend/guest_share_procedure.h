#pragma once

#include "local_backend/attempt_limiter.h"
#include "local_backend/rpc_call.h"

namespace korvane {

// What a guest link's page reads, without an account: the project's name and the
// tasks the link's scope allows, with only the extras the link shows. Paused,
// expired, revoked and wrongly unlocked links show nothing.
class GuestShareProcedure
{
public:
    RpcResult open(const RpcCall& call);

private:
    AttemptLimiter m_failedPasswords{5, 15 * 60 * 1000};
};

} // namespace korvane
