/*
 * The default hooks object holds an empty function, so code using it must test before calling.
 */
#include "features/members/presentation/members_sheet_hooks.h"

namespace korvane {

const Provider<std::shared_ptr<const MembersSheetHooks>> membersSheetHooksProvider{
    "membersSheetHooksProvider", [](ProviderScope&) { return std::make_shared<const MembersSheetHooks>(); }};

} // namespace korvane
