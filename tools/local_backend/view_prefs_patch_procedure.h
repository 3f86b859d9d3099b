#pragma once

#include "local_backend/rpc_call.h"

namespace korvane {

// apply_view_prefs_patch: applies what one device changed in the caller's
// `profiles.view_prefs` to the value stored now, in one step, so that changes made
// apart on two devices both stay. `p_set` (object) sets keys, `p_remove` (array)
// removes keys, `p_put_templates` (array of templates) replaces the stored template
// of each id in place or appends it, and `p_delete_templates` (array of templates as
// the device last held them) removes a stored template only while it still equals
// that copy: a template changed on another device stays. The stored JSON keeps its
// shape ("projectTemplates" is the templates' array). Answers {"status":"applied"}.
RpcResult applyViewPrefsPatch(const RpcCall& call);

} // namespace korvane
