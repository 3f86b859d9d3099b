/*
 * Checks project names and supplies the owner before passing changes on to ProjectDao. Creating
 * resolves a taken name by choosing a free one, while renaming refuses it with an error for the
 * user; deleting and duplicating go straight through.
 */
#include "features/projects/application/project_controller.h"

#include "database/daos/project_dao.h"
#include "features/projects/domain/name_limits.h"
#include "features/projects/domain/unique_project_name.h"
#include "shared/util/user_facing_error.h"

#include <QDateTime>

namespace korvane {

ProjectController::ProjectController(ProjectDao& projects, CurrentUser currentUser)
    : m_projects(projects)
    , m_currentUser(std::move(currentUser))
{
}

QString ProjectController::createProject(const QString& name, const QString& color, bool isFavorite, bool isEvent)
{
    const QString wanted = checkedProjectName(name);
    // Names are unique in storage, letter case counting.
    const QString free = uniqueProjectName(wanted, m_projects.allNames(), Qt::CaseSensitive,
                                           QDateTime::currentMSecsSinceEpoch());
    // Without a callback, or with nobody signed in, the project is created without an owner.
    const std::optional<QString> owner = m_currentUser ? m_currentUser() : std::nullopt;
    const QString id = m_projects.createProjectWithOptions(free, color, isFavorite, isEvent, owner);
    if (!id.isEmpty())
        return id;
    // An empty id from the DAO is resolved by name, which works because `free` was chosen to match
    // no existing project.
    const auto found = m_projects.findIdByName(free);
    return found.value_or(QString());
}

void ProjectController::updateProject(const QString& id, const ProjectChanges& changes)
{
    // A copy, so that the DAO gets the checked name and the other changes as they came.
    ProjectChanges checked = changes;
    if (changes.name) {
        checked.name = checkedProjectName(*changes.name);
        // Names that sync or sharing brought in twice stay editable: only a name the
        // user changed is held against the others.
        const std::optional<ProjectEntry> current = m_projects.findById(id);
        // A project that is not found counts as renamed, so its name is still checked.
        const bool renamed = !current || current->name != *checked.name;
        const auto holder = renamed ? m_projects.findIdByName(*checked.name) : std::nullopt;
        if (holder && *holder != id)
            throw UserFacingError(QStringLiteral("Проект с таким названием уже есть"));
    }
    m_projects.updateProject(id, checked);
}

void ProjectController::deleteProject(const QString& id)
{
    m_projects.deleteProject(id);
}

QString ProjectController::duplicateProject(const QString& id)
{
    return m_projects.duplicateProject(id);
}

} // namespace korvane
