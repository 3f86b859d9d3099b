#pragma once

#include "database/tables/labels_table.h"
#include "database/tables/tasks_table.h"
#include "features/navigation/domain/route_table.h"
#include "shared/providers/live_value.h"

#include <QHash>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace korvane {

class AppLabel;
class ProviderScope;
class TaskListView;

// "/labels/:id": "#name" over the label's open tasks, as the task rows of every list.
class LabelDetailScreen : public QWidget
{
    Q_OBJECT

public:
    LabelDetailScreen(ProviderScope& scope, const QString& labelId, QWidget* parent = nullptr);

    // None until the label has tasks to show.
    TaskListView* taskList() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class State { None, Loading, Failed, Empty, List };

    void refreshTitle();
    void refreshTasks();
    // A change of the label's tasks made on the rows shown, or else the rows given anew.
    void onTasksChanged();
    bool followTasks();
    void showState(State state);
    QWidget* placeholderOf(State state);

    ProviderScope& m_scope;
    std::shared_ptr<LiveValue<std::optional<LabelEntry>>> m_label;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_tasks;
    QWidget* m_column = nullptr;
    AppLabel* m_title = nullptr;
    QVBoxLayout* m_body = nullptr;
    TaskListView* m_list = nullptr;
    // The loading, failure and empty blocks, each made once when first shown.
    QHash<int, QWidget*> m_placeholders;
    State m_state = State::None;
};

QWidget* createLabelDetailScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
