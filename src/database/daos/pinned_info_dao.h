#pragma once

#include "database/live_query.h"
#include "database/tables/project_pinned_info_table.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// The pinned note of each project, saved with an optimistic revision check.
class PinnedInfoDao
{
public:
    explicit PinnedInfoDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

    // The live note. Two devices that start a note at once leave two live rows after
    // sync; the newest one is the note, so every reader and writer sees the same row.
    std::optional<ProjectPinnedInfoEntry> findForProject(const QString& projectId);
    std::shared_ptr<LiveQuery<std::optional<ProjectPinnedInfoEntry>>> watchForProject(const QString& projectId);
    // Stores the body and returns the stored row. Without a live note it starts one at
    // revision 1; otherwise it raises the revision by one, and unless forced only
    // when the note is still at the expected revision (else PinnedInfoConflict).
    ProjectPinnedInfoEntry saveBody(const QString& projectId, const QString& body, qint64 expectedRevision, bool force);
    // Soft-deletes the live note on its next revision, stamped `at` (now when none);
    // the next save starts a new one.
    void clear(const QString& projectId, const std::optional<QDateTime>& at = std::nullopt);
    // Soft-deletes every live note of the project, as when the project goes.
    void clearAll(const QString& projectId, const std::optional<QDateTime>& at = std::nullopt);

private:
    void clearNote(const ProjectPinnedInfoEntry& note, const std::optional<QDateTime>& at);

    KorvaneDatabase& m_db;
};

} // namespace korvane
