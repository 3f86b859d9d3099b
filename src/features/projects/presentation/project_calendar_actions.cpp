/*
 * Gives a project's calendar the callbacks that open quick add or the event form, filled in with
 * the project and the chosen day.
 */
#include "features/projects/presentation/project_calendar_actions.h"

#include "features/projects/presentation/event_form.h"
#include "features/tasks/presentation/calendar_layout.h"
#include "features/tasks/presentation/task_view_environment.h"

#include <QPointer>

namespace korvane {

void setProjectCalendarActions(CalendarLayout* calendar, ProviderScope& scope, QWidget* host, const ProjectEntry& project,
                               bool canEdit)
{
    if (!canEdit) {
        // Empty actions are passed on instead of just returning, so that those set while the user
        // could edit do not stay.
        calendar->setCreateActions({}, {});
        return;
    }
    // Becomes null once the host is destroyed, which turns a late call into a no-op. `scope` is
    // held by reference and must outlive the actions.
    QPointer<QWidget> self(host);
    // Id and name are copied: a renamed project needs another call to show its new name in the
    // dialogs.
    auto addTask = [self, &scope, projectId = project.id, projectName = project.name](const QDate& day) {
        if (!self)
            return;
        const auto environment = taskViewEnvironment(scope);
        QuickAddPreset preset;
        preset.dueDate = day;
        preset.projectId = projectId;
        preset.projectName = projectName;
        if (environment->openQuickAdd)
            environment->openQuickAdd(self, preset);
    };
    CalendarLayout::DayAction addEvent;
    if (project.isEvent) {
        addEvent = [self, &scope, projectId = project.id, projectName = project.name](const QDate& day) {
            if (self)
                showEventFormDialog(self, scope, projectId, projectName, day);
        };
    }
    calendar->setCreateActions(addTask, addEvent);
}

} // namespace korvane
