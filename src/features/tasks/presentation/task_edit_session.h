#pragma once

#include "database/tables/tasks_table.h"
#include "features/tasks/domain/task_priority.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace korvane {

class TaskController;
class UiTimerSource;

// The working copy of one task open in an editor, and the road of every edit to
// storage. Edits are held here and written through the task controller one delay
// after the last of them (one timer for all kinds of edit); closing, completing and
// taking the editor down write what is still pending first. Nothing typed is dropped:
// a refused save keeps every pending change and reports its message until a save
// succeeds.
class TaskEditSession : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSaveDelayMs = 350;

    TaskEditSession(TaskController& controller, TaskEntry task, QObject* parent = nullptr);
    TaskEditSession(TaskController& controller, TaskEntry task, UiTimerSource& timers, QObject* parent = nullptr);
    // Writes what is still pending (the final save).
    ~TaskEditSession() override;

    void setSaveDelay(int ms) { m_saveDelayMs = ms; }

    // The row as last handed in; the working copy is taken from it once.
    const TaskEntry& task() const { return m_task; }
    void setTask(const TaskEntry& task) { m_task = task; }
    QString taskId() const { return m_task.id; }

    const QString& title() const { return m_title; }
    const QString& note() const { return m_note; }
    TaskPriority priority() const { return m_priority; }
    const std::optional<QDateTime>& dueDate() const { return m_dueDate; }
    const std::optional<QDateTime>& deadline() const { return m_deadline; }
    const std::optional<QDateTime>& reminderAt() const { return m_reminderAt; }
    const std::optional<QString>& recurrenceRule() const { return m_recurrenceRule; }
    const std::optional<QString>& projectId() const { return m_projectId; }
    const QStringList& labels() const { return m_labels; }
    bool labelsLoaded() const { return m_labelsLoaded; }

    // Each setter changes the working copy and restarts the save timer; setting the
    // value already held changes nothing.
    void setTitle(const QString& title);
    void setNote(const QString& note);
    void setPriority(TaskPriority priority);
    void setDueDate(const std::optional<QDateTime>& due);
    void setDeadline(const std::optional<QDateTime>& deadline);
    void setReminderAt(const std::optional<QDateTime>& reminderAt);
    void setRecurrenceRule(const std::optional<QString>& rule);
    void setProjectId(const std::optional<QString>& projectId);
    void setLabels(const QStringList& names);
    // A newer stored row: each value that changed in storage since `previous` replaces
    // the working one, without starting a save; values picked here and not yet stored
    // stay otherwise. The note follows only while `followNote` is set.
    void followStoredRow(const TaskEntry& previous, const TaskEntry& row, bool followNote);
    // The task's stored labels, taken once; later calls are ignored.
    void loadLabels(const QStringList& names);

    bool isFormDirty() const { return m_formDirty; }
    bool isLabelsDirty() const { return m_labelsDirty; }
    bool isDirty() const { return m_formDirty || m_labelsDirty; }
    bool isSavePending() const { return m_saveTimer != nullptr; }
    const std::optional<QString>& saveError() const { return m_saveError; }

    // Writes what is dirty now. True when nothing is left unsaved; a refusal becomes
    // saveError() and keeps the pending changes.
    bool flushSave();
    // Saves now instead of after the delay (the mobile editor's pickers).
    bool saveNow() { return cancelTimerAndFlush(); }
    // Writes pending edits, then runs the title through the quick-add grammar and
    // takes the dates, priority, reminder, rule and project it set. False when the
    // pending edits or the quick edit could not be stored.
    bool commitTitleQuickEdit();
    // The close-with-save step: true when the editor may close now.
    bool closeAndFlush();
    // Before completing the task: true when everything is stored and completion
    // may go ahead; otherwise the editor stays open with the message.
    bool flushBeforeCompletion() { return cancelTimerAndFlush(); }
    // The save of an editor taken down without its close step: pending edits are
    // written, a blank or over-long title falls back to the stored one so the other
    // fields are kept, and typed quick-add words become the parsed title and values.
    void finalSave();

Q_SIGNALS:
    // The working copy was replaced from storage (after a quick edit).
    void workingCopyReloaded();
    void saveErrorChanged();
    // "Применено: …" after a quick edit that changed something.
    void quickEditApplied(const QString& message);

private:
    void onFormChanged();
    void scheduleSave();
    void cancelTimer();
    bool cancelTimerAndFlush();
    void setSaveError(const std::optional<QString>& error);
    void writeForm(const QString& title);
    void writeLabels();
    bool runQuickEdit();
    void reloadFrom(const TaskEntry& row);

    TaskController& m_controller;
    UiTimerSource& m_timers;
    TaskEntry m_task;
    int m_saveDelayMs = kSaveDelayMs;

    QString m_title;
    QString m_note;
    TaskPriority m_priority;
    std::optional<QDateTime> m_dueDate;
    std::optional<QDateTime> m_deadline;
    std::optional<QDateTime> m_reminderAt;
    std::optional<QString> m_recurrenceRule;
    std::optional<QString> m_projectId;
    QStringList m_labels;
    bool m_labelsLoaded = false;

    bool m_formDirty = false;
    bool m_labelsDirty = false;
    // The title was typed since the last quick edit, so it may hold quick-add words.
    bool m_titleTyped = false;
    std::optional<QString> m_saveError;
    std::unique_ptr<QObject> m_saveTimer;
};

} // namespace korvane
