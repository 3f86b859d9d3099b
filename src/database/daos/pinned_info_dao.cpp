#include "database/daos/pinned_info_dao.h"

#include "database/daos/dao_support.h"
#include "database/daos/pinned_info_conflict.h"
#include "database/korvane_database.h"
#include "database/uuid.h"

namespace korvane {

std::optional<ProjectPinnedInfoEntry> PinnedInfoDao::findForProject(const QString& projectId)
{
    return m_db.selectOne(m_db.projectPinnedInfo(),
                          QStringLiteral("WHERE project_id = ? AND deleted_at IS NULL "
                                         "ORDER BY created_at DESC, id DESC LIMIT 1"),
                          {projectId});
}

std::shared_ptr<LiveQuery<std::optional<ProjectPinnedInfoEntry>>> PinnedInfoDao::watchForProject(const QString& projectId)
{
    return m_db.watch<std::optional<ProjectPinnedInfoEntry>>({QStringLiteral("project_pinned_info")},
                                                             [this, projectId] { return findForProject(projectId); });
}

ProjectPinnedInfoEntry PinnedInfoDao::saveBody(const QString& projectId, const QString& body, qint64 expectedRevision, bool force)
{
    // The look for a live note and the write that depends on it are one transaction,
    // so another connection cannot start or change the note in between.
    return m_db.transaction([&] {
        const QDateTime now = stampNow();
        const std::optional<QString> user = actingUserId();
        const std::optional<ProjectPinnedInfoEntry> live = findForProject(projectId);
        if (!live) {
            ProjectPinnedInfoCompanion row = ProjectPinnedInfoCompanion::insert(newUuid(), projectId);
            row.body = body;
            row.revision = 1;
            row.createdBy = user;
            row.updatedBy = user;
            row.createdAt = now;
            row.updatedAt = now;
            m_db.insert(m_db.projectPinnedInfo(), row);
        } else {
            if (!force && live->revision != expectedRevision)
                throw PinnedInfoConflict();
            ProjectPinnedInfoCompanion changes;
            changes.body = body;
            changes.revision = live->revision + 1;
            changes.updatedBy = user;
            changes.updatedAt = now;
            m_db.update(m_db.projectPinnedInfo(), changes, QStringLiteral("id = ?"), {live->id});
        }
        const std::optional<ProjectPinnedInfoEntry> saved = findForProject(projectId);
        if (!saved)
            throw PinnedInfoConflict();
        return *saved;
    });
}

void PinnedInfoDao::clear(const QString& projectId, const std::optional<QDateTime>& at)
{
    // Only the note the person sees: another live row of the project (the server's
    // note put back beside one started here) is a text they have not read yet.
    m_db.transaction([&] {
        if (const std::optional<ProjectPinnedInfoEntry> live = findForProject(projectId))
            clearNote(*live, at);
    });
}

void PinnedInfoDao::clearAll(const QString& projectId, const std::optional<QDateTime>& at)
{
    m_db.transaction([&] {
        const QList<ProjectPinnedInfoEntry> live =
            m_db.select(m_db.projectPinnedInfo(), QStringLiteral("WHERE project_id = ? AND deleted_at IS NULL"), {projectId});
        for (const ProjectPinnedInfoEntry& note : live)
            clearNote(note, at);
    });
}

void PinnedInfoDao::clearNote(const ProjectPinnedInfoEntry& note, const std::optional<QDateTime>& at)
{
    // A clear is a write on the note's next revision, so that the backend refuses a
    // clear made over a text it has not seen, as it refuses a stale save.
    const QDateTime now = at.value_or(stampNow());
    ProjectPinnedInfoCompanion changes;
    changes.deletedAt = now;
    changes.updatedAt = now;
    changes.updatedBy = actingUserId();
    changes.revision = note.revision + 1;
    m_db.update(m_db.projectPinnedInfo(), changes, QStringLiteral("id = ?"), {note.id});
}

} // namespace korvane
