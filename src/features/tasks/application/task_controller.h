#pragma once

#include "features/tasks/application/task_alert_scheduler.h"
#include "features/tasks/application/task_field_edits.h"
#include "features/tasks/domain/quick_edit_result.h"
#include "features/tasks/domain/task_draft.h"
#include "features/tasks/domain/task_priority.h"

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

class NotificationService;
class SettingsRepository;
class TaskRepository;

// The one entry point through which screens change tasks. Each command runs its
// repository operation (one transaction); when that succeeded it runs the write hook
// (the widgets refresh) and then brings the task's alerts up to date. A failed write reaches the
// caller unchanged; the follow-ups never fail a command.
class TaskController
{
public:
    TaskController(std::shared_ptr<TaskRepository> repository, std::function<void()> afterWrite,
                   std::shared_ptr<SettingsRepository> settings, NotificationService& notifications);
    ~TaskController();

    void addTask(const TaskDraft& draft);
    void updateTask(const QString& id, const QString& title, TaskPriority priority, const TaskFieldEdits& edits = {});
    // Only the columns `edits` carries (the task editor's saves). False when the task
    // is gone, so the editor can say so instead of reporting the edit as saved.
    bool editTask(const QString& id, const TaskFieldEdits& edits);
    // The ids of the subtasks completed with the task (for undo).
    QStringList setCompleted(const QString& id, bool done);
    void setDueDate(const QString& id, const std::optional<QDateTime>& due);
    void rescheduleTasks(const QStringList& ids, const std::optional<QDateTime>& due);
    void setReminderAt(const QString& id, const std::optional<QDateTime>& reminderAt);
    void setDeadline(const QString& id, const std::optional<QDateTime>& deadline);
    void setPriority(const QString& id, TaskPriority priority);
    void setProject(const QString& id, const std::optional<QString>& projectId);
    void setSection(const QString& id, const std::optional<QString>& sectionId);
    void setAssignee(const QString& id, const std::optional<QString>& assigneeUserId);
    void setTaskLabels(const QString& id, const QStringList& names);
    void archiveTask(const QString& id);
    void unarchiveTask(const QString& id);
    void deleteTask(const QString& id);
    void restoreTask(const QString& id);
    void deleteTasksBulk(const QStringList& ids);
    // Deletes those of `ids` still archived when the write runs; how many went.
    int deleteArchivedTasks(const QStringList& ids);
    // The copy's id, or the empty text when nothing was copied.
    QString duplicateTask(const QString& id);
    void reopenCheckItems(const QStringList& checkItemIds);
    QString createLabel(const QString& name);
    QuickEditResult applyQuickEditToTask(const QString& id, const QString& text);

    // The whole reschedule: at start-up, on a new day, after a notification setting changed.
    QFuture<void> syncNotifications();
    // Re-plans these tasks, e.g. after their assignee changed elsewhere.
    void rescheduleNotificationsFor(const QStringList& ids);

    TaskAlertScheduler& alerts() { return *m_alerts; }

private:
    void runAfterWriteHook();
    void cancelAlerts(const QString& id);

    std::shared_ptr<TaskRepository> m_repository;
    std::function<void()> m_afterWrite;
    std::shared_ptr<SettingsRepository> m_settings;
    NotificationService& m_notifications;
    std::unique_ptr<TaskAlertScheduler> m_alerts;
};

} // namespace korvane
