#pragma once

#include "database/daos/project_changes.h"

#include <QString>

#include <functional>
#include <optional>

namespace korvane {

class ProjectDao;

// The one place screens change projects through. Storage rules (trimming, the
// owner membership, the cascade of a delete, the copy's name) live in ProjectDao;
// this adds the name checks users see and the signed-in user as owner.
class ProjectController
{
public:
    using CurrentUser = std::function<std::optional<QString>()>;

    ProjectController(ProjectDao& projects, CurrentUser currentUser);

    // Always a new project: a taken name gets " 2", " 3"… so that "create" never
    // hands back someone's existing (or archived) project. Throws UserFacingError
    // for a blank or over-long name.
    QString createProject(const QString& name, const QString& color, bool isFavorite = false, bool isEvent = false);
    // Throws UserFacingError for a blank, over-long or taken name.
    void updateProject(const QString& id, const ProjectChanges& changes);
    void deleteProject(const QString& id);
    // The copy's id, or the empty text when the project is gone.
    QString duplicateProject(const QString& id);

private:
    ProjectDao& m_projects;
    CurrentUser m_currentUser;
};

} // namespace korvane
