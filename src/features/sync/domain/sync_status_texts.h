#pragma once

#include "features/sync/domain/sync_refresh_outcome.h"
#include "features/sync/domain/sync_state.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

// The words of the sync status views, for a state and the moment "now".
QString syncPhaseLabel(const SyncState& state);
// "Обновлено 5 мин назад." and the like; under a minute reads "только что", so
// "0 мин" is never shown.
QString syncRelativeTime(const std::optional<QDateTime>& lastSyncedAt, const QDateTime& now);
// The mobile banner's wording of the same.
QString syncBannerRelativeTime(const std::optional<QDateTime>& lastSyncedAt, const QDateTime& now);
QString syncDetailText(const SyncState& state, const QDateTime& now);
QString syncBannerText(const SyncState& state, const QDateTime& now);
// "Сервер отклонил N изменений. …"
QString uploadDropText(int count);
QString manualSyncRefreshMessage(SyncRefreshOutcome outcome);

} // namespace korvane
