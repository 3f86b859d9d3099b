#pragma once

#include "database/daos/project_member_row.h"
#include "database/tables/project_pinned_info_table.h"
#include "features/members/domain/project_member.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/live_value.h"

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// The pinned note's writes and this device's collapsed flag.
class PinnedInfoController
{
public:
    explicit PinnedInfoController(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    // Saves against the revision the text was read at; throws PinnedInfoConflict
    // when the note moved on meanwhile (unless forced).
    ProjectPinnedInfoEntry save(const QString& projectId, const QString& body, qint64 expectedRevision,
                                bool force) const;
    void clear(const QString& projectId) const;
    void setCollapsed(const QString& projectId, bool collapsed) const;

private:
    KorvaneDatabase& m_db;
};

QString pinnedInfoCollapsedKey(const QString& projectId);

// The owner and admins edit the note (`projectRole` as projectRoleOf reads it); so
// does everyone on a project that has neither a creator nor a role for them (one
// made on this device while signed out).
bool canEditPinnedInfo(std::optional<MemberRole> projectRole, const std::optional<QString>& creatorId);

extern const Provider<std::shared_ptr<PinnedInfoController>> pinnedInfoControllerProvider;
extern const FamilyProvider<QString, LiveValue<std::optional<ProjectPinnedInfoEntry>>> projectPinnedInfoProvider;
extern const FamilyProvider<QString, LiveValue<bool>> pinnedInfoCollapsedProvider;

} // namespace korvane
