/*
 * Wires the sync objects of a scope together. A status change passes from LiveSyncStatus through
 * LiveSyncState, which drops repeats, to StableSyncState, which delays it for display. The
 * controller reads the undelayed state instead, and the pause setting feeds both the display state
 * and the controller.
 */
#include "features/sync/application/sync_providers.h"

#include "database/live_query.h"
#include "database/sync/sync_client.h"
#include "features/auth/application/auth_providers.h"
#include "features/settings/application/settings_providers.h"
#include "features/sync/application/backend_client_sync_backend.h"
#include "features/sync/application/korvane_connector.h"
#include "features/sync/application/live_sync_status.h"
#include "features/sync/application/stable_sync_state.h"
#include "features/sync/application/sync_controller.h"
#include "features/sync/application/upload_drop_count.h"
#include "database/database_providers.h"

namespace korvane {

// m_value is initialised from m_status, so m_status must stay declared first.
LiveSyncState::LiveSyncState(std::shared_ptr<LiveSyncStatus> status)
    : m_status(std::move(status))
    , m_value(m_status->state())
{
    connect(m_status.get(), &LiveSyncStatus::changed, this, [this] {
        // A reconnect loop flips the client's flags every few seconds without changing
        // what is shown; passing those on would restart the display delay each time
        // and keep an offline window looking synced.
        const SyncState next = m_status->state();
        if (next == m_value)
            return;
        m_value = next;
        Q_EMIT changed();
    });
}

const Provider<std::shared_ptr<SyncBackend>> syncBackendProvider{
    "syncBackendProvider", [](ProviderScope& scope) -> std::shared_ptr<SyncBackend> {
        return std::make_shared<BackendClientSyncBackend>(*scope.read(backendClientProvider));
    }};

const Provider<std::shared_ptr<KorvaneConnector>> powerSyncConnectorProvider{
    "powerSyncConnectorProvider", [](ProviderScope& scope) {
        return std::make_shared<KorvaneConnector>(*scope.read(syncBackendProvider));
    }};

const Provider<std::shared_ptr<LiveSyncStatus>> syncStatusProvider{
    "syncStatusProvider", [](ProviderScope& scope) { return std::make_shared<LiveSyncStatus>(scope.read(powerSyncProvider)); }};

const Provider<std::shared_ptr<LiveSyncState>> syncStateProvider{
    "syncStateProvider", [](ProviderScope& scope) { return std::make_shared<LiveSyncState>(scope.read(syncStatusProvider)); }};

const Provider<std::shared_ptr<StableSyncState>> stableSyncStateProvider{
    "stableSyncStateProvider", [](ProviderScope& scope) {
        const std::shared_ptr<LiveSyncState> raw = scope.read(syncStateProvider);
        // Starts from the current value, because the signal connected below reports only later
        // changes.
        auto stable = std::make_shared<StableSyncState>(raw->value());
        // Plain pointers are enough here: the connection ends when either object is destroyed, and
        // the lambda keeps neither alive.
        QObject::connect(raw.get(), &LiveSyncState::changed, stable.get(),
                         [stable = stable.get(), raw = raw.get()] { stable->onRawState(raw->value()); });
        const auto settings = scope.read(appSettingsProvider);
        auto followPause = [stable = stable.get(), settings = settings.get()] {
            const auto& value = settings->value();
            // Settings without data count as not paused.
            stable->setPaused(value.hasData() && value.value().syncPaused);
        };
        // Called once by hand, since a pause that is already set would otherwise go unnoticed
        // until the settings next change.
        followPause();
        QObject::connect(settings.get(), &LiveQueryBase::changed, stable.get(), followPause);
        return stable;
    }};

const Provider<std::shared_ptr<SyncController>> syncControllerProvider{
    "syncControllerProvider", [](ProviderScope& scope) {
        SyncController::Dependencies deps;
        deps.client = scope.read(powerSyncProvider);
        // Read at each refresh rather than now, so building the controller does not create the
        // connector. This and the lambdas below hold the scope by reference, so it must outlive
        // their use.
        deps.connector = [&scope]() -> SyncConnector* { return scope.read(powerSyncConnectorProvider).get(); };
        deps.syncPaused = [&scope] {
            const auto& settings = scope.read(appSettingsProvider)->value();
            return settings.hasData() && settings.value().syncPaused;
        };
        // The raw state, not the stable one: after a connection loss the stable one can still say
        // Synced for 8 s, and an unforced refresh in that time would answer AlreadySynced.
        deps.rawState = [&scope] { return scope.read(syncStateProvider)->value(); };
        return std::make_shared<SyncController>(std::move(deps));
    }};

// A plain pointer to the process-wide object, which no scope owns or deletes.
const Provider<UploadDropCount*> uploadDropCountProvider{
    "uploadDropCountProvider", [](ProviderScope&) { return &UploadDropCount::instance(); }};

} // namespace korvane
