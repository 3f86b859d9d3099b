#pragma once

#include "database/tables/tasks_table.h"
#include "features/tasks/presentation/task_editor_hooks.h"
#include "shared/widgets/draggable_sheet_frame.h"

#include <QObject>
#include <QWidget>

#include <functional>

namespace korvane {

class ModalRoute;
class ProviderScope;
class TaskDetailScreen;

// How many task sheets are open; the mobile shell hides its add button meanwhile.
class TaskSheetVisibility : public QObject
{
    Q_OBJECT

public:
    static TaskSheetVisibility& instance();
    int openCount() const { return m_openCount; }
    void add(int delta);

Q_SIGNALS:
    void openCountChanged(int count);

private:
    int m_openCount = 0;
};

// A bottom sheet holding the task screen that the user drags to any height, snaps
// back, flings away or pulls down to close.
class DraggableTaskSheet : public DraggableSheetFrame
{
    Q_OBJECT

public:
    DraggableTaskSheet(ProviderScope& scope, const QString& taskId, TaskEditorHooks hooks, std::function<void()> onClose,
                       std::function<void(const QString&)> onOpenTask, double initialSize, double maxSize,
                       QWidget* parent = nullptr);

    TaskDetailScreen* screen() const { return m_screen; }

protected:
    // Snaps to its initial or its largest size, and closes well below the initial one.
    DraggableSheetSettle settle(double size, double velocity) const override;

private:
    TaskDetailScreen* m_screen;
};

// Opens the task editor: the desktop panel in a dialog from a window width of 700,
// else the task sheet.
ModalRoute* showTaskDetailPanel(QWidget* context, ProviderScope& scope, const TaskEntry& task, TaskEditorHooks hooks = {});
ModalRoute* showTaskDetailSheet(QWidget* context, ProviderScope& scope, const QString& taskId, TaskEditorHooks hooks = {});

} // namespace korvane
