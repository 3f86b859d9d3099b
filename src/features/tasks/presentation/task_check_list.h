#pragma once

#include "database/tables/task_check_items_table.h"
#include "database/tables/tasks_table.h"
#include "shared/widgets/keyed_widgets.h"

#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace korvane {

class FirstScreenFill;
class ProviderScope;
class TaskCheckItemRow;

// The subtasks of a task: a header with the done count, a progress bar, one row per
// subtask (tick, title with its date, delete with undo) and an add row. Redraws from
// the live list; writes go through the check-item controller.
class TaskCheckList : public QWidget
{
    Q_OBJECT

public:
    TaskCheckList(ProviderScope& scope, const TaskEntry& task, QWidget* parent = nullptr);

    void setTask(const TaskEntry& task) { m_task = task; }
    void setReadOnly(bool readOnly);
    QString countText() const;
    // The subtasks the list holds, their rows made or not.
    int rowCount() const;
    // The rows made so far: those the first screen reaches at once, the rest in the
    // next turns of the loop.
    int madeRowCount() const;
    bool offersSpread() const;

    void toggle(const QString& itemId, bool done);
    void remove(const QString& itemId);

private:
    static constexpr int kRowSpacing = 2;
    static constexpr int kLaterRows = 8;

    void rebuild();
    void showRows(int count);

    ProviderScope& m_scope;
    TaskEntry m_task;
    std::shared_ptr<void> m_source;
    QList<TaskCheckItemEntry> m_items;
    bool m_readOnly = false;
    QLabel* m_count;
    QWidget* m_spread;
    class ProgressBar* m_progress;
    QWidget* m_rows;
    QVBoxLayout* m_rowLayout;
    KeyedWidgets m_rowWidgets;
    FirstScreenFill* m_fill;
    QWidget* m_add;
};

} // namespace korvane
