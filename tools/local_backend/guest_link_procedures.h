#pragma once

#include "local_backend/rpc_call.h"

namespace korvane {

// The guest links of a project, managed by its owner or administrators.
namespace GuestLinkProcedures {

RpcResult list(const RpcCall& call);
RpcResult create(const RpcCall& call);
RpcResult rotate(const RpcCall& call);
RpcResult revoke(const RpcCall& call);
RpcResult update(const RpcCall& call);

} // namespace GuestLinkProcedures

} // namespace korvane
