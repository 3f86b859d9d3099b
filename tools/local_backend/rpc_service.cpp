#include "local_backend/rpc_service.h"

#include "local_backend/backend_request.h"
#include "local_backend/caller_resolver.h"
#include "local_backend/rest_error.h"

namespace korvane {

using namespace Qt::Literals::StringLiterals;

RpcService::RpcService(Connection& connection, const CallerResolver& callers, const SecretHasher& hasher,
                       ChangeCommitter& committer, AuthService& auth)
    : m_connection(connection)
    , m_callers(callers)
    , m_hasher(hasher)
    , m_committer(committer)
    , m_auth(auth)
{
}

BackendReply RpcService::handle(const BackendRequest& request, const QString& name)
{
    return RestError{404, u"PGRST202"_s, u"Could not find the function public.%1 in the schema cache"_s.arg(name)}.reply();
}

} // namespace korvane
