/*
 * Reads a project's stored data directly through the DAOs, so that a page can be laid out before
 * its live values answer. One function gathers everything but the tasks; the other two deliver the
 * tasks, as a list or one at a time to a visitor. Each turns a std::exception into a logged
 * warning and an empty or false result.
 */
#include "features/projects/presentation/primed_project_page.h"

#include "database/daos/members_dao.h"
#include "database/daos/project_dao.h"
#include "database/daos/section_dao.h"
#include "database/daos/task_dao.h"
#include "database/database_providers.h"
#include "database/korvane_database.h"
#include "features/projects/domain/project_view_prefs_codec.h"
#include "features/settings/application/settings_repository.h"
#include "shared/providers/provider_scope.h"

#include <QDebug>

namespace korvane {

std::optional<PrimedProjectPage> primeProjectPage(ProviderScope& scope, const QString& projectId)
{
    // A throw from any one read drops the parts gathered so far: the caller gets the whole set or
    // nothing.
    try {
        KorvaneDatabase& db = *scope.read(databaseProvider);
        PrimedProjectPage primed;
        // Sets the outer optional, which tells the page that the row was looked up; an empty inner
        // one then reads as a missing project, not as one still loading.
        primed.project = db.projectDao().findById(projectId);
        primed.sections = db.sectionDao().sectionsOf(projectId);
        SettingsRepository settings(db);
        primed.hidden = parseIdSet(settings.readValue(hiddenSectionsKey(projectId)));
        primed.collapsed = parseIdSet(settings.readValue(collapsedSectionsKey(projectId)));
        // One small row: a project shown as a board opens as one, not as its list first.
        if (const std::optional<QString> options = settings.readValue(displayKeyFor(QStringLiteral("project:") + projectId)))
            primed.options = DisplayOptions::fromJson(*options);
        primed.members = db.membersDao().projectMembers(projectId);
        return primed;
    } catch (const std::exception& error) {
        qWarning() << "reading the project for its first frame failed:" << error.what();
        return std::nullopt;
    }
}

std::optional<QList<TaskEntry>> primeProjectTasks(ProviderScope& scope, const QString& projectId)
{
    try {
        TaskDao& dao = scope.read(databaseProvider)->taskDao();
        // An empty list is an answer too and is returned as it is; only a missing one leads to the
        // second read.
        std::optional<QList<TaskEntry>> tasks = dao.projectTasksFromMirror(projectId, true);
        if (!tasks)
            tasks = dao.projectTasks(projectId, true);
        return tasks;
    } catch (const std::exception& error) {
        qWarning() << "reading the project's tasks failed:" << error.what();
        return std::nullopt;
    }
}

bool primeProjectTaskRows(ProviderScope& scope, const QString& projectId,
                          const std::function<void(const MirroredTask&)>& visit)
{
    try {
        // A throw midway, even from `visit`, also ends in false after some tasks were handed over,
        // so what the visitor gathered must then be discarded.
        return scope.read(databaseProvider)->taskDao().visitProjectTasksInMirror(projectId, true, visit);
    } catch (const std::exception& error) {
        qWarning() << "reading the project's tasks failed:" << error.what();
        return false;
    }
}

} // namespace korvane
