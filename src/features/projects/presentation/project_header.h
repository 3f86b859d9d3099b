#pragma once

#include "database/tables/projects_table.h"
#include "features/navigation/presentation/shell_actions.h"
#include "shared/providers/live_value.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace korvane {

class ProviderScope;

// What the project page's header shows and where its buttons lead.
struct ProjectHeaderInputs
{
    ProjectEntry project;
    bool canEdit = false;
    bool compact = false;
    // The project's own show-completed preference, and where a change of it goes.
    std::shared_ptr<LiveValue<bool>> showCompleted;
    std::function<void(bool shown)> setShowCompleted;
    std::function<void()> openMembers;
    // Adds a section, or an event to an event project.
    std::function<void()> add;
};

// The project page's header: the title with the toolbar (completed toggle, display
// options, sharing, adding, the project menu), who created the project and, for a
// viewer, the read-only chip. A phone-wide header gives the title a row of its own
// and puts the sharing and adding buttons under it.
QWidget* createProjectHeader(ProviderScope& scope, const ShellActions& actions, const ProjectHeaderInputs& inputs,
                             QWidget* parent);

} // namespace korvane
