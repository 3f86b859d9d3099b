#pragma once

#include "database/tables/projects_table.h"
#include "features/navigation/presentation/shell_actions.h"

#include <QToolButton>

namespace korvane {

// The "⋯" button of a project: asks the window for the project's action menu under it.
class ProjectMenuButton : public QToolButton
{
    Q_OBJECT

public:
    ProjectMenuButton(ProjectEntry project, int iconSize, ShellActions actions, QWidget* parent = nullptr);

    const ProjectEntry& project() const { return m_project; }
    // A live change of the project: the same button carries on.
    void setProject(ProjectEntry project);

private:
    ProjectEntry m_project;
    ShellActions m_actions;
};

} // namespace korvane
