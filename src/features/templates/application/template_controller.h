#pragma once

#include "database/tables/projects_table.h"
#include "features/templates/domain/project_template.h"

#include <functional>
#include <optional>

namespace korvane {

class KorvaneDatabase;
class ProjectController;
class SectionController;
class TaskController;

// Every template operation. The user's templates live in the profile's view
// preferences when someone is signed in (the older local list is merged in and
// moved there on the next write), in a local setting otherwise. Each write reads,
// changes and writes the whole list in one transaction, keeping other keys.
class TemplateController
{
public:
    struct Services
    {
        KorvaneDatabase* database = nullptr;
        ProjectController* projects = nullptr;
        const SectionController* sections = nullptr;
        TaskController* tasks = nullptr;
        std::function<std::optional<QString>()> currentUser;
        std::function<QDateTime()> now;
    };

    explicit TemplateController(Services services);

    QList<ProjectTemplate> readUserTemplates() const;
    // Stores the project's open tasks by section as "Мои шаблоны", replacing a
    // template of the same name (ignoring case).
    ProjectTemplate saveFromProject(const ProjectEntry& project);
    // A new project (never an existing one) filled from the template; its id.
    QString createProjectFromTemplate(const ProjectTemplate& entry);
    void applyToProject(const ProjectTemplate& entry, const ProjectEntry& project);
    void updateTemplate(const ProjectTemplate& entry);
    void deleteTemplate(const QString& id);

private:
    void modifyUserTemplates(const std::function<void(QList<ProjectTemplate>&)>& change);
    void fillProject(const QString& projectId, const ProjectTemplate& entry);
    QDateTime now() const;

    Services m_services;
};

} // namespace korvane
