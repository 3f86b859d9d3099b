#pragma once

#include "database/tables/tasks_table.h"
#include "features/tasks/presentation/task_view_environment.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace korvane {

class BoardLayout;
class LiveQueryBase;
class DisplayButton;
class CalendarLayout;
class TaskListView;
struct GroupedTasks;
struct TaskRowContext;

// The frame of the task list screens: a page title with the display button (for a
// list with a display key), a muted
// status line, an optional section heading, and a body that shows a skeleton while
// loading, the error view, an empty state (with the add row under it) or the list.
// The content column is at most 760 wide; below 900 px it has 16 px side insets and
// 24 above, from 900 none and 56 above.
class TaskPage : public QWidget
{
    Q_OBJECT

public:
    TaskPage(std::shared_ptr<TaskViewEnvironment> environment, const QString& title, const QString& displayKey,
             bool offerCompleted, QWidget* parent = nullptr);

    // The display button keeps its label at every width (the inbox's); by default it
    // shows only its icon below 700 px.
    void keepDisplayButtonLabelled();
    DisplayButton* displayButton() const { return m_display; }

    void setStatus(const QString& text);
    void setSectionHeading(const QString& text);
    // Widgets that go between the header and the body (the upcoming week strip).
    void addHeaderWidget(QWidget* widget);
    void showLoading();
    void showError();
    // `addPreset`: an add row under the empty state; none shows none.
    void showEmpty(const QString& title, const QString& message, std::optional<QuickAddPreset> addPreset);
    // The empty page of a list whose display filters hide every task.
    void showFilteredOut();
    void showList();
    void showCustom(QWidget* body);
    // The board and calendar layouts of the display options (made on first use).
    void showBoard(const QList<GroupedTasks>& columns, const TaskRowContext& context);
    void showCalendar(const QList<TaskEntry>& tasks, const TaskRowContext& context);
    TaskListView* list() const { return m_list; }
    TaskViewEnvironment& environment() const { return *m_environment; }
    std::shared_ptr<TaskViewEnvironment> sharedEnvironment() const { return m_environment; }
    QString shownState() const { return m_state; }

protected:
    // Rows read ahead of a list, and whether others' tasks are hidden (which decides
    // whether those rows can show), matter only until the list is in: until then a
    // change of either calls `rebuild`.
    void rebuildWhileLoading(LiveQueryBase* ahead, std::function<bool()> loading, std::function<void()> rebuild);
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyFrame();

    std::shared_ptr<TaskViewEnvironment> m_environment;
    QWidget* m_column;
    QVBoxLayout* m_columnLayout;
    DisplayButton* m_display = nullptr;
    bool m_displayLabelled = false;
    QLabel* m_status;
    QLabel* m_section;
    QStackedWidget* m_body;
    TaskListView* m_list;
    QWidget* m_empty = nullptr;
    QWidget* m_custom = nullptr;
    BoardLayout* m_board = nullptr;
    CalendarLayout* m_calendar = nullptr;
    QString m_state;
};

// Opens quick add with a preset through the window's quick add, or, while the window
// has none, the list's inline title field.
void openQuickAddFrom(TaskListView* list, const QuickAddPreset& preset);

} // namespace korvane
