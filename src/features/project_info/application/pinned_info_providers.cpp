/*
 * Connects a project's pinned note to the database: PinnedInfoController does the writes, and two
 * family providers give live values per project id. Neither side calls the other. The note goes
 * through its DAO, while the collapsed flag is a text setting whose key both the write and the
 * watch build with pinnedInfoCollapsedKey.
 */
#include "features/project_info/application/pinned_info_providers.h"

#include "database/daos/pinned_info_dao.h"
#include "database/korvane_database.h"
#include "features/members/domain/member_role_rules.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/application/settings_repository.h"
#include "database/database_providers.h"

namespace korvane {

ProjectPinnedInfoEntry PinnedInfoController::save(const QString& projectId, const QString& body,
                                                  qint64 expectedRevision, bool force) const
{
    return m_db.pinnedInfoDao().saveBody(projectId, body, expectedRevision, force);
}

void PinnedInfoController::clear(const QString& projectId) const
{
    m_db.pinnedInfoDao().clear(projectId);
}

void PinnedInfoController::setCollapsed(const QString& projectId, bool collapsed) const
{
    // The reader, pinnedInfoCollapsedProvider, compares with the same "1", so the two must change
    // together.
    SettingsRepository(m_db).writeValue(pinnedInfoCollapsedKey(projectId),
                                        collapsed ? QStringLiteral("1") : QStringLiteral("0"));
}

QString pinnedInfoCollapsedKey(const QString& projectId)
{
    return QStringLiteral("project_info_collapsed:") + projectId;
}

bool canEditPinnedInfo(std::optional<MemberRole> projectRole, const std::optional<QString>& creatorId)
{
    // A known role decides alone, whoever created the project. Without a role, a set creatorId
    // refuses and a missing one allows.
    if (projectRole)
        return managesMembers(projectRole);
    return !creatorId;
}

// The controller keeps a reference to the database, so the database must outlive it.
const Provider<std::shared_ptr<PinnedInfoController>> pinnedInfoControllerProvider{
    "pinnedInfoControllerProvider",
    [](ProviderScope& scope) { return std::make_shared<PinnedInfoController>(*scope.read(databaseProvider)); }};

const FamilyProvider<QString, LiveValue<std::optional<ProjectPinnedInfoEntry>>> projectPinnedInfoProvider{
    "projectPinnedInfoProvider", [](ProviderScope& scope, const QString& projectId) {
        return deriveLiveValue<std::optional<ProjectPinnedInfoEntry>>(
            scope.read(pinnedInfoDaoProvider)->watchForProject(projectId),
            [](const std::optional<ProjectPinnedInfoEntry>& row) { return row; });
    }};

const FamilyProvider<QString, LiveValue<bool>> pinnedInfoCollapsedProvider{
    "pinnedInfoCollapsedProvider", [](ProviderScope& scope, const QString& projectId) {
        // An empty optional is unequal to "1", so an absent flag reads as not collapsed, just like
        // "0".
        return deriveLiveValue<bool>(scope.read(settingsRepositoryProvider)->watchValue(pinnedInfoCollapsedKey(projectId)),
                                     [](const std::optional<QString>& text) { return text == QStringLiteral("1"); });
    }};

} // namespace korvane
