#pragma once

#include "features/tasks/presentation/task_list_sections.h"
#include "features/tasks/presentation/task_view_environment.h"

#include <QString>

#include <functional>
#include <optional>

class QVBoxLayout;
class QWidget;

namespace korvane {

class BoardLayout;
class CalendarLayout;
class HiddenSectionsFooter;
class ProviderScope;
class TaskListView;
struct ProjectTaskLayout;
struct TaskRowContext;
enum class ProjectTaskView;

// What the widgets of the task region answer to.
struct ProjectTaskRegionHooks
{
    TaskListSections::Handlers sections;
    std::function<void()> toggleHiddenSections;
    std::function<void(const QString& sectionId)> showSection;
    // The empty project's "Добавить задачу" (the action and the add row under it).
    std::function<void()> addTask;
};

// The part of the project page that shows its tasks in the view their layout chose:
// the list with the footer of hidden sections, the month calendar or the board, or a
// skeleton, an error or an empty state in their place. The list is the task row of
// every list, its add rows preset to the project. Its widgets go into `region`,
// children of `body`.
class ProjectTaskRegion
{
public:
    ProjectTaskRegion(ProviderScope& scope, QVBoxLayout* region, QWidget* body, ProjectTaskRegionHooks hooks);

    // Makes the widgets of `view` in place of the shown ones, unless it is shown
    // already; the empty state's wording follows `canEdit`.
    void setView(ProjectTaskView view, bool canEdit);
    // `rest`, when given, makes the list's rows a stretch at a time, of which the
    // layout's are the first: they show at once and the rest below them on the next
    // turns.
    void show(const ProjectTaskLayout& layout, const TaskRowContext& context, bool hiddenSectionsOpen,
              const std::function<QList<TaskListRow>(qsizetype from, qsizetype count)>& rest = {});
    // What the list's add rows start a task with.
    void setAddPreset(const QuickAddPreset& preset);

    TaskListView* list() const { return m_list; }
    CalendarLayout* calendar() const { return m_calendar; }
    BoardLayout* board() const { return m_board; }

private:
    ProviderScope& m_scope;
    QVBoxLayout* m_region;
    QWidget* m_body;
    ProjectTaskRegionHooks m_hooks;
    std::optional<ProjectTaskView> m_view;
    bool m_canEdit = false;
    TaskListView* m_list = nullptr;
    QuickAddPreset m_addPreset;
    CalendarLayout* m_calendar = nullptr;
    BoardLayout* m_board = nullptr;
    HiddenSectionsFooter* m_hiddenFooter = nullptr;
};

} // namespace korvane
