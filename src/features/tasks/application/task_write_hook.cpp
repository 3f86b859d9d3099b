/*
 * Supplies an empty function as the default hook, so it can be called without a test.
 */
#include "features/tasks/application/task_write_hook.h"

namespace korvane {

const Provider<TaskWriteHook> taskWriteHookProvider{"taskWriteHookProvider",
                                                    [](ProviderScope&) { return TaskWriteHook([] {}); }};

} // namespace korvane
