#pragma once

#include "database/tables/projects_table.h"
#include "database/tables/sections_table.h"
#include "database/tables/tasks_table.h"
#include "features/navigation/domain/route_table.h"
#include "features/navigation/presentation/shell_actions.h"
#include "shared/providers/live_value.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace korvane {

class AppLabel;
class ProjectDashboardCard;
class ProjectTaskList;
class ProviderScope;
struct DisplayOptions;

// "/projects/:id": the project's header, pinned note, progress and tasks, as the
// hand-ordered list by sections or through the display options.
class ProjectDetailScreen : public QWidget
{
    Q_OBJECT

public:
    ProjectDetailScreen(ProviderScope& scope, ShellActions actions, const QString& projectId, QWidget* parent = nullptr);
    ~ProjectDetailScreen() override;

    static constexpr int kCompactBelow = 900;

    ProjectTaskList* taskList() const { return m_list; }
    QStringList keyboardTaskIds() const { return m_keyboardIds; }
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
    void rebuildHeader();
    void refreshDashboard();
    void refreshTasks();
    void switchTaskSource();
    bool canEdit() const;
    void openSectionMenu(const QString& sectionId, const QPoint& at);
    void moveTaskToSection(const QString& taskId, const std::optional<QString>& sectionId, const QString& title);
    void completeTask(const TaskEntry& task, bool done);
    void addSection();
    void wireCalendarActions();
    std::optional<TaskEntry> taskById(const QString& id) const;
    void primeFromStorage();

    ProviderScope& m_scope;
    ShellActions m_actions;
    QString m_projectId;
    std::optional<ProjectEntry> m_project;
    std::shared_ptr<LiveValue<std::optional<ProjectEntry>>> m_projectValue;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_tasks;
    std::shared_ptr<LiveValue<bool>> m_showCompleted;
    bool m_watchingCompleted = false;
    std::vector<std::shared_ptr<LiveValueBase>> m_sources;
    QVBoxLayout* m_outer;
    QWidget* m_body = nullptr;
    QWidget* m_header = nullptr;
    QVBoxLayout* m_headerHolder = nullptr;
    ProjectDashboardCard* m_dashboard = nullptr;
    QVBoxLayout* m_taskRegion = nullptr;
    QWidget* m_regionContent = nullptr;
    ProjectTaskList* m_list = nullptr;
    class CalendarLayout* m_calendar = nullptr;
    class BoardLayout* m_board = nullptr;
    QWidget* m_hiddenFooter = nullptr;
    bool m_hiddenOpen = false;
    QStringList m_keyboardIds;
    QList<SectionEntry> m_sections;
    int m_regionKind = -1;
    // Read straight from storage when the screen opens, so the first frame shows the
    // project instead of placeholders; each part gives way to its live value.
    struct Primed
    {
        std::optional<std::optional<ProjectEntry>> project;
        std::optional<QList<TaskEntry>> tasks;
        std::optional<QList<SectionEntry>> sections;
        QStringList hidden;
        QStringList collapsed;
    };
    std::optional<Primed> m_primed;
    bool m_compact = false;
};

// "/projects/:id" with the window's actions.
QWidget* createProjectDetailScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
