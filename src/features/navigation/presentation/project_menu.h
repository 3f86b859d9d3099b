#pragma once

#include "database/tables/projects_table.h"
#include "features/navigation/presentation/shell_actions.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class QAction;
class QMenu;

namespace korvane {

enum class ProjectMenuAction
{
    Edit,
    ToggleFavorite,
    Duplicate,
    CopyLink,
    ViewActivity,
    Archive,
    Delete,
};

// The action menu of one project, shared by the sidebar's project rows and the
// browse page's project tiles. Held by a shared pointer: an action that waits (a
// confirmation) keeps the menu alive even when its host goes away meanwhile.
class ProjectMenu : public std::enable_shared_from_this<ProjectMenu>
{
public:
    ProjectMenu(QWidget* host, ShellActions actions, std::function<QString()> currentPath);

    // What "Изменить" does when the window has no project form (editProject unset);
    // without it a name prompt renames the project.
    void setEditFallback(std::function<void()> edit) { m_editFallback = std::move(edit); }

    // Pops up at the pointer; the chosen action runs only while the host still exists.
    QMenu* open(const ProjectEntry& project, const QPoint& globalPosition);
    void run(ProjectMenuAction action, const ProjectEntry& project);

    // Fills `menu` with the project's items, in order, dividers included.
    static QList<std::pair<QAction*, ProjectMenuAction>> populate(QMenu& menu, const ProjectEntry& project);

private:
    void say(const QString& message) const;
    void leaveIfOpen(const QString& projectId) const;
    void edit(const ProjectEntry& project);

    QPointer<QWidget> m_host;
    ShellActions m_actions;
    std::function<QString()> m_currentPath;
    std::function<void()> m_editFallback;
};

} // namespace korvane
