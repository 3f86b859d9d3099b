/*
 * Builds two tables of callbacks and publishes them as provider overrides in the given scope, so
 * that one feature's screens can create widgets of another through the provider alone. Each table
 * is filled while it is still mutable and then moved into a shared pointer to const, so code that
 * reads the provider cannot change it.
 */
#include "app/screen_hooks.h"

#include "features/invites/presentation/invite_links_section.h"
#include "features/members/presentation/members_sheet_hooks.h"
#include "features/settings/presentation/settings_section_hooks.h"
#include "features/sync/presentation/sync_status_view.h"
#include "features/update/application/update_providers.h"
#include "features/update/application/update_repository.h"
#include "features/update/presentation/system_update_installer.h"
#include "features/update/presentation/update_download_dialog.h"
#include "shared/widgets/modal_route.h"

#include <QWidget>

namespace korvane {

void installScreenHooks(ProviderScope& scope)
{
    auto members = std::make_shared<MembersSheetHooks>();
    members->inviteLinksSection = [](ProviderScope& scope, const QString& projectId, QWidget* parent) -> QWidget* {
        return new InviteLinksSection(scope, projectId, parent);
    };
    scope.overrideWithValue(membersSheetHooksProvider, std::shared_ptr<const MembersSheetHooks>(std::move(members)));

    auto hooks = std::make_shared<SettingsSectionHooks>();
    hooks->syncStatusView = [](ProviderScope& scope) -> QWidget* { return SyncStatusView::create(scope); };
    hooks->openUpdateDownload = [](QWidget* context, const AppRelease& release, ProviderScope& scope) {
        // The dialog gets the installer by reference, so one on the stack would be gone as soon as
        // this callback returns. The copy captured by the finish handler below keeps it alive.
        auto installer = std::make_shared<SystemUpdateInstaller>(*scope.read(updateRepositoryProvider));
        ModalRoute* route = showUpdateDownloadDialog(context->window(), release, *installer);
        // The installer lives as long as its dialog.
        route->onFinished(route, [installer](const QVariant&) {});
    };
    scope.overrideWithValue(settingsSectionHooksProvider, std::shared_ptr<const SettingsSectionHooks>(std::move(hooks)));
}

} // namespace korvane
