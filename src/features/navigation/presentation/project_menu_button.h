#pragma once

#include "database/tables/projects_table.h"
#include "features/navigation/presentation/project_menu.h"

#include <QToolButton>

namespace korvane {

// The "⋯" button of a project: opens the project's action menu under it.
class ProjectMenuButton : public QToolButton
{
    Q_OBJECT

public:
    // `location` is the page the button sits on; the menu leaves only the project's
    // own pages when the project goes away.
    ProjectMenuButton(ProjectEntry project, int iconSize, ShellActions actions, QString location,
                      QWidget* parent = nullptr);

    const ProjectEntry& project() const { return m_project; }
    ProjectMenu& menu() { return *m_menu; }

private:
    ProjectEntry m_project;
    QString m_location;
    std::shared_ptr<ProjectMenu> m_menu;
};

} // namespace korvane
