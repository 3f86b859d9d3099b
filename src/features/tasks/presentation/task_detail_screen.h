#pragma once

#include "database/tables/tasks_table.h"
#include "features/tasks/presentation/task_editor_hooks.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace korvane {

class MobileTaskDetail;
class ProviderScope;
class TaskDetailPanel;
class TaskEditSession;

// One task by id: the page of "/task/:id" and the content of the task sheet. Below a
// width of 900 the mobile detail, else the desktop panel; a missing task says so, and
// a task deleted while shown closes the screen once.
class TaskDetailScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMobileBelow = 900;

    TaskDetailScreen(ProviderScope& scope, const QString& taskId, TaskEditorHooks hooks,
                     std::function<void()> onClose = {}, std::function<void(const QString&)> onOpenTask = {},
                     bool inSheet = false, QWidget* parent = nullptr);

    TaskDetailPanel* panel() const;
    MobileTaskDetail* mobileDetail() const;
    bool showsMissingTask() const;
    // Shows the text of a task deleted while it was being edited.
    bool showsGoneTask() const;
    void close();
    // Every way the screen goes other than its own close (a fling, the scrim, Escape,
    // navigation): true when what was typed is stored or can no longer be; false
    // keeps the screen and says why.
    bool allowLeaving();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void showChild(QWidget* child);
    QWidget* goneTaskView();

    ProviderScope& m_scope;
    QString m_taskId;
    TaskEditorHooks m_hooks;
    std::function<void()> m_onClose;
    std::function<void(const QString&)> m_onOpenTask;
    bool m_inSheet;
    bool m_shownTask = false;
    bool m_closeScheduled = false;
    bool m_closed = false;
    std::optional<bool> m_mobile;
    std::shared_ptr<void> m_source;
    std::shared_ptr<TaskEditSession> m_session;
    QWidget* m_child = nullptr;
    QVBoxLayout* m_layout;
};

struct RouteMatch;

// The screen of "/task/:id": it navigates and goes back through the window's router.
QWidget* createTaskDetailScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
