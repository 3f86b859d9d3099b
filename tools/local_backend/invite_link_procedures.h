#pragma once

#include "local_backend/rpc_call.h"

namespace korvane {

// The invite links of a project and its older single invite code, managed by the
// project's owner or administrators.
namespace InviteLinkProcedures {

RpcResult list(const RpcCall& call);
RpcResult create(const RpcCall& call);
RpcResult rotate(const RpcCall& call);
RpcResult revoke(const RpcCall& call);
RpcResult update(const RpcCall& call);
RpcResult disableLegacy(const RpcCall& call);
RpcResult regenerateLegacy(const RpcCall& call);

} // namespace InviteLinkProcedures

} // namespace korvane
