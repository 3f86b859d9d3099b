#pragma once

#include "database/tables/projects_table.h"
#include "database/tables/sections_table.h"
#include "database/tables/tasks_table.h"
#include "features/navigation/domain/route_table.h"
#include "features/navigation/presentation/shell_actions.h"
#include "database/daos/task_list_change.h"
#include "features/projects/presentation/primed_project_page.h"
#include "features/projects/presentation/project_task_layout.h"
#include "features/projects/presentation/project_section_actions.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "shared/providers/live_value.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace korvane {

class BackgroundBoardLayout;
class NextTurnCall;

class ProjectDashboardCard;
class ProjectHeader;
struct ProjectHeaderState;
class ProjectTaskRegion;
class ProviderScope;
class TaskListView;
struct ProjectTaskRegionHooks;

// "/projects/:id": the project's header, pinned note, progress and tasks, as the
// hand-ordered list by sections or through the display options.
class ProjectDetailScreen : public QWidget
{
    Q_OBJECT

public:
    ProjectDetailScreen(ProviderScope& scope, ShellActions actions, const QString& projectId, QWidget* parent = nullptr);
    ~ProjectDetailScreen() override;

    static constexpr int kCompactBelow = 900;

    TaskListView* taskList() const;
    QStringList keyboardTaskIds() const;
    bool isCompact() const { return width() < kCompactBelow; }

    // The section actions, as the section menu runs them.
    void renameSection(const SectionEntry& section);
    void deleteSection(const SectionEntry& section);
    void hideSection(const QString& sectionId, bool hidden);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void watch(const std::shared_ptr<LiveValueBase>& source, void (ProjectDetailScreen::*slot)());
    void onProjectChanged();
    void buildBody(const ProjectEntry& project);
    ProjectHeaderState headerState() const;
    void updateHeader();
    void storeShowCompleted(bool shown);
    void refreshDashboard();
    void refreshTasks();
    // The tasks laid out and shown, with `laidOut` as their layout when it was made
    // already from what the page holds now.
    void refreshTasksWith(std::optional<ProjectTaskLayout> laidOut);
    // What the page's tasks are laid out with now.
    ProjectTaskLayoutInput tasksLayoutInput() const;
    // The tasks laid out from what was read when the page opened, while the live list
    // is on its way.
    ProjectTaskLayout primedLayout(ProjectTaskLayoutInput& input);
    // What was read when the page opened goes once every live value has answered.
    void releasePrimedOnceLive();
    // A change of the task list made on the rows shown, or else the rows laid out again.
    void onTasksChanged();
    // The live list's answer laid out as the board on a pool thread, then shown.
    void layoutAnswerOnBoard();
    void onBoardLaidOut(const ProjectTaskLayoutInput& input, std::optional<ProjectTaskLayout> layout);
    bool followTasks();
    bool followBoard(const TaskListChange& change);
    ProjectTaskRegionHooks regionHooks();
    void switchTaskSource();
    bool canEdit() const;
    void openSectionMenu(const QString& sectionId, const QPoint& at);
    std::optional<TaskEntry> taskById(const QString& id) const;
    // What the page's add rows start a task with: this project.
    QuickAddPreset addPreset() const;

    ProviderScope& m_scope;
    ShellActions m_actions;
    QString m_projectId;
    ProjectSectionActions m_sectionActions;
    std::optional<ProjectEntry> m_project;
    std::shared_ptr<LiveValue<std::optional<ProjectEntry>>> m_projectValue;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_tasks;
    std::shared_ptr<LiveValue<bool>> m_showCompleted;
    bool m_watchingCompleted = false;
    std::vector<std::shared_ptr<LiveValueBase>> m_sources;
    QVBoxLayout* m_outer;
    QWidget* m_body = nullptr;
    ProjectHeader* m_header = nullptr;
    QVBoxLayout* m_headerHolder = nullptr;
    ProjectDashboardCard* m_dashboard = nullptr;
    std::unique_ptr<ProjectTaskRegion> m_region;
    bool m_hiddenOpen = false;
    mutable QStringList m_keyboardIds;
    // The keyboard order is read again from the layout when next asked (after a
    // change made on the board in place).
    mutable bool m_keyboardIdsStale = false;
    // What the rows shown were laid out with, their tasks aside, and as which view;
    // none while they show tasks read before the live list answered.
    ProjectTaskLayoutInput m_shownShape;
    // The rows shown were made from the tasks read when the page opened, with the
    // hidden sections' footer open or not.
    bool m_shownPrimed = false;
    bool m_shownHiddenOpen = false;
    ProjectTaskView m_shownView = ProjectTaskView::Loading;
    std::optional<ProjectTaskView> m_followedView;
    QList<SectionEntry> m_sections;
    std::optional<PrimedProjectPage> m_primed;
    bool m_compact = false;
    // The board shown from its columns' first rows is laid out from the live list on
    // the turn after it answers.
    NextTurnCall* m_layoutAnswer = nullptr;
    BackgroundBoardLayout* m_backgroundLayout = nullptr;
};

// "/projects/:id" with the window's actions.
QWidget* createProjectDetailScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
