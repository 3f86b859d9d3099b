#pragma once

#include "shared/providers/provider_scope.h"

#include <functional>
#include <memory>

class QWidget;

namespace korvane {

struct AppRelease;

// What the settings page shows of features beside it: the sync status and the
// download of a release the update check found. The app fills them in; left empty,
// the page goes without them.
struct SettingsSectionHooks
{
    std::function<QWidget*(ProviderScope& scope)> syncStatusView;
    std::function<void(QWidget* context, const AppRelease& release, ProviderScope& scope)> openUpdateDownload;
};

extern const Provider<std::shared_ptr<const SettingsSectionHooks>> settingsSectionHooksProvider;

} // namespace korvane
