#pragma once

#include "local_backend/rpc_call.h"

namespace korvane {

class AuthService;

// delete_account: removes the caller's account, the projects they own with
// everything in them, and every row of theirs.
RpcResult deleteAccount(const RpcCall& call, AuthService& auth);

} // namespace korvane
