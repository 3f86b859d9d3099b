#pragma once

#include "database/tables/tasks_table.h"
#include "features/tasks/presentation/task_editor_hooks.h"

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
class DraggableTaskSheet : public QWidget
{
    Q_OBJECT

public:
    DraggableTaskSheet(ProviderScope& scope, const QString& taskId, TaskEditorHooks hooks, std::function<void()> onClose,
                       std::function<void(const QString&)> onOpenTask, double initialSize, double maxSize,
                       QWidget* parent = nullptr);

    double size() const { return m_size; }
    TaskDetailScreen* screen() const { return m_screen; }
    // What the drag handlers do, callable for tests: move by pixels, then let go.
    void dragBy(double dy);
    void release(double velocity);
    void requestClose();

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double availableHeight() const;
    void setSize(double size);
    void animateTo(double target);

    double m_initial;
    double m_max;
    double m_size;
    bool m_dismissing = false;
    bool m_reported = false;
    std::function<void()> m_onClose;
    TaskDetailScreen* m_screen;
    QWidget* m_grip;
    double m_lastY = 0;
    double m_velocity = 0;
    qint64 m_lastMs = 0;
};

// Opens the task editor: the desktop panel in a dialog from a window width of 700,
// else the task sheet.
ModalRoute* showTaskDetailPanel(QWidget* context, ProviderScope& scope, const TaskEntry& task, TaskEditorHooks hooks = {});
ModalRoute* showTaskDetailSheet(QWidget* context, ProviderScope& scope, const QString& taskId, TaskEditorHooks hooks = {});

} // namespace korvane
