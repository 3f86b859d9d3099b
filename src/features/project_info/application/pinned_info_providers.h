#pragma once

#include "database/daos/project_member_row.h"
#include "database/tables/project_pinned_info_table.h"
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

// The owner, and admins, edit the note; so does everyone on a project that has
// neither an owner nor memberships.
bool canEditPinnedInfo(const std::optional<QString>& userId, const std::optional<QString>& ownerId,
                       const std::optional<QString>& role);

extern const Provider<std::shared_ptr<PinnedInfoController>> pinnedInfoControllerProvider;
extern const FamilyProvider<QString, LiveValue<std::optional<ProjectPinnedInfoEntry>>> projectPinnedInfoProvider;
extern const FamilyProvider<QString, LiveValue<bool>> pinnedInfoCollapsedProvider;

} // namespace korvane
