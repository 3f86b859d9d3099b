#pragma once

#include "database/daos/project_changes.h"
#include "database/live_query.h"
#include "database/tables/projects_table.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <functional>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// Projects and the rules that reach past their own table: the owner membership of
// a new project, the cascade of a delete and the deep copy of a duplicate.
class ProjectDao
{
public:
    explicit ProjectDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

    // The project named exactly the trimmed name (case-sensitive), archived or not;
    // of two with that name, the oldest.
    std::optional<ProjectEntry> findByName(const QString& name);
    // The id of that project, read alone: for callers that write depending on it.
    std::optional<QString> findIdByName(const QString& name);
    std::optional<ProjectEntry> findById(const QString& id);
    // Each distinct id's project, in no particular order.
    QList<ProjectEntry> findByIds(const QStringList& ids);
    // The names of every project, archived ones included.
    QStringList allNames();

    std::shared_ptr<LiveQuery<std::optional<ProjectEntry>>> watchById(const QString& id);
    // Not archived, by sort order, then name.
    std::shared_ptr<LiveQuery<QList<ProjectEntry>>> watchActiveProjects();
    // Archived, most recently changed first.
    std::shared_ptr<LiveQuery<QList<ProjectEntry>>> watchArchivedProjects();

    // The id of the project of that name, created (with its owner membership) when
    // there is none. The owner defaults to the signed-in user.
    QString createProject(const QString& name, const std::optional<QString>& ownerUserId = std::nullopt);
    // As createProject; an existing project of that name is returned unchanged.
    QString createProjectWithOptions(const QString& name, const QString& color, bool isFavorite, bool isEvent,
                                     const std::optional<QString>& ownerUserId = std::nullopt);
    // Writes the given fields and always stamps updated_at. Returns rows changed.
    qint64 updateProject(const QString& id, const ProjectChanges& changes);
    // Soft-deletes the project's live tasks and pinned note, removes its sections
    // and the project, in one transaction.
    void deleteProject(const QString& id);
    // Copies the project with its live sections, tasks, their labels and live check
    // items under new ids. Returns the copy's id, or "" when the source is missing.
    QString duplicateProject(const QString& sourceId);

private:
    QString createWith(const QString& name, const std::optional<QString>& ownerUserId,
                       const std::function<void(ProjectsCompanion&)>& options);
    void insertOwnerMembership(const QString& projectId, const std::optional<QString>& userId);
    QList<ProjectEntry> projectsWhere(const QString& clause, const QList<SqlValue>& arguments = {});
    QString freeCopyName(const QString& sourceName);
    QHash<QString, QString> copySections(const QString& sourceId, const QString& copyId,
                                         const std::optional<QString>& userId, const QDateTime& now);
    QHash<QString, QString> copyTasks(const QString& sourceId, const QString& copyId,
                                      const QHash<QString, QString>& sectionIds,
                                      const std::optional<QString>& userId, const QDateTime& now);
    void copyTaskLabels(const QHash<QString, QString>& taskIds);
    void copyCheckItems(const QHash<QString, QString>& taskIds, const QString& copyId,
                        const std::optional<QString>& userId, const QDateTime& now);

    KorvaneDatabase& m_db;
};

} // namespace korvane
