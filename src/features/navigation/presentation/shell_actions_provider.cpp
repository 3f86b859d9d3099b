/*
 * Defines a provider whose default factory throws, so reading it before the window supplies its
 * actions fails at once.
 */
#include "features/navigation/presentation/shell_actions_provider.h"

namespace korvane {

const Provider<std::shared_ptr<const ShellActions>> shellActionsProvider{
    "shellActionsProvider", [](ProviderScope&) -> std::shared_ptr<const ShellActions> {
        throw UnimplementedError("shellActionsProvider is set by the window");
    }};

} // namespace korvane
