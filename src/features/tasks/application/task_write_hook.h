#pragma once

#include "shared/providers/provider_scope.h"

#include <functional>

namespace korvane {

// What runs after every task or subtask write that landed. The app points it at the
// home-screen widgets' snapshot, which sits above the tasks; left alone it does
// nothing.
using TaskWriteHook = std::function<void()>;

extern const Provider<TaskWriteHook> taskWriteHookProvider;

} // namespace korvane
