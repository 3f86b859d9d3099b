#pragma once

#include "local_backend/rpc_call.h"

namespace korvane {

// apply_task_patch: writes a task's field patch when nobody changed those fields
// since the caller's base revision; otherwise records a task_edit_conflicts row.
RpcResult applyTaskPatch(const RpcCall& call);

} // namespace korvane
