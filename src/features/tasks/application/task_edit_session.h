#pragma once

#include "database/tables/tasks_table.h"
#include "features/tasks/application/task_field_edits.h"
#include "features/tasks/domain/task_priority.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class TaskController;
class UiTimerSource;

// The fields of a task that its editors change.
enum class TaskEditField { Title, Note, Priority, DueDate, Deadline, Reminder, Recurrence, Project, Labels };

// The one editing core of a task open in an editor (the desktop panel, its dialog,
// the task page, the sheet and the mobile detail are views over it). It holds the
// working copy and which fields the user changed, and writes only those: one delay
// after the last edit (one timer for all kinds), and whatever is still pending when
// the editor closes, completes or is taken down. Fields the user did not touch follow
// the stored row live, so an edit made elsewhere meanwhile is shown and never written
// back over. A refused save keeps every pending change and reports its message until
// a save succeeds. A viewer of a shared project can change nothing.
class TaskEditSession : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSaveDelayMs = 350;
    static inline const QString kGenericSaveError = QStringLiteral("Не удалось сохранить изменения");
    static inline const QString kTaskGoneError =
        QStringLiteral("Задачу удалили в другом месте - изменения не сохранены. Ваш текст остался здесь, его можно скопировать.");
    // Receives what was typed and could not be stored when the editor went away
    // (task id, its title as stored, the text), to offer it again later.
    using UnsavedTextKeeper = std::function<void(const QString& taskId, const QString& taskTitle, const QString& text)>;

    TaskEditSession(TaskController& controller, TaskEntry task, QObject* parent = nullptr);
    TaskEditSession(TaskController& controller, TaskEntry task, UiTimerSource& timers, QObject* parent = nullptr);
    // Writes what is still pending (the final save).
    ~TaskEditSession() override;

    void setSaveDelay(int ms) { m_saveDelayMs = ms; }
    // Once this object is gone (the account closed), nothing is written any more.
    void setAccountLifetime(QPointer<QObject> lifetime);
    void setUnsavedTextKeeper(UnsavedTextKeeper keeper) { m_keeper = std::move(keeper); }
    // Keeps a source the session follows alive as long as the session.
    void keepAlive(std::shared_ptr<void> source) { m_sources.push_back(std::move(source)); }

    // The row as last stored (as read, or as written by this session).
    const TaskEntry& task() const { return m_stored; }
    QString taskId() const { return m_stored.id; }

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
    // value already held changes nothing. False when the user may not edit the task.
    bool setTitle(const QString& title);
    bool setNote(const QString& note);
    bool setPriority(TaskPriority priority);
    bool setDueDate(const std::optional<QDateTime>& due);
    bool setDeadline(const std::optional<QDateTime>& deadline);
    bool setReminderAt(const std::optional<QDateTime>& reminderAt);
    bool setRecurrenceRule(const std::optional<QString>& rule);
    bool setProjectId(const std::optional<QString>& projectId);
    bool setLabels(const QStringList& names);
    // Gives up the typed title: the stored one is shown and nothing of it is written.
    void revertTitle();

    // A newer stored row: every field the user has not changed takes its value.
    void followStoredRow(const TaskEntry& row);
    // The task's stored labels: the first list fills the working copy; later ones
    // replace it while the user has not changed the labels.
    void followStoredLabels(const QStringList& names);

    // The task was deleted (here or elsewhere): nothing more is written. Pending edits
    // stay in the working copy with a message saying so, for the person to copy.
    void markTaskGone();
    bool isTaskGone() const { return m_gone; }
    // The person chose the stored value of these fields (columns as the server names
    // them) over their own, e.g. "Оставить чужую": those edits are given up.
    void keepStoredValues(const QStringList& columns);

    // A viewer's editor: edits are refused, and pending ones are given up.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    bool isDirty(TaskEditField field) const { return m_dirty.contains(field); }
    bool isDirty() const { return !m_dirty.isEmpty(); }
    bool isFormDirty() const { return !m_dirty.isEmpty() && m_dirty != QSet<TaskEditField>{TaskEditField::Labels}; }
    bool isLabelsDirty() const { return isDirty(TaskEditField::Labels); }
    bool isSavePending() const { return m_saveTimer != nullptr; }
    // The typed title may still hold quick-add words.
    bool isTitleTyped() const { return m_titleTyped; }
    const std::optional<QString>& saveError() const { return m_saveError; }
    // The typed title and note not yet stored (blank parts left out), for the person
    // to copy or to keep for later.
    QString unsavedText(bool withTitle = true, bool withNote = true) const;
    // The person has taken that text (copied it from the editor of a deleted task):
    // nothing of it waits for the next start.
    void letUnsavedTextGo();

    // Writes what is dirty now. True when nothing is left unsaved; a refusal becomes
    // saveError() and keeps the pending changes.
    bool flushSave();
    // Saves now instead of after the delay.
    bool saveNow();
    // Writes pending edits, then, when the title was typed, runs it through the
    // quick-add grammar and takes the dates, priority, reminder, rule and project it
    // set. False when something could not be stored.
    bool commitTitleQuickEdit();
    // The close-with-save step: true when the editor may close now.
    bool closeAndFlush();
    // Before completing: what was typed is applied first (quick-add words included),
    // never over the completed row afterwards. True when everything is stored.
    bool flushBeforeCompletion() { return commitTitleQuickEdit(); }
    // The step of every way a view goes other than its close step (Escape, a click
    // outside, a fling, a drag down, navigation, a link, a width switch): true when
    // the view may go, because what was typed is stored or can no longer be (the task
    // is gone, the account closed); false keeps the view with saveError().
    bool leave();
    // The save of an editor taken down without its close step (nothing can be shown
    // any more): pending edits are written, a title that would be refused is left out
    // so the other fields are kept, and typed quick-add words become the parsed title
    // and values. Text that cannot be stored goes to the unsaved-text keeper.
    void finalSave();

Q_SIGNALS:
    // The working copy changed from outside the editor (the stored row moved on, the
    // quick edit, the edit permission): the views show it again.
    void workingCopyChanged();
    // A newer stored row arrived (the completion mark and the blocks follow it).
    void storedRowChanged();
    void saveErrorChanged();
    void readOnlyChanged();
    // The task was deleted while open (see markTaskGone).
    void taskGone();
    // "Применено: …" after a quick edit that changed something.
    void quickEditApplied(const QString& message);

private:
    // Changes one field of the working copy as the user's edit and restarts the timer.
    template<typename T>
    bool change(TaskEditField field, T& working, const T& value);
    void scheduleSave();
    void cancelTimer();
    bool canWrite() const;
    void setSaveError(const std::optional<QString>& error);
    TaskFieldEdits pendingEdits(bool withTitle) const;
    void writeFields(bool withTitle);
    void writeLabels();
    bool runQuickEdit();
    void takeFromStored(bool onlyUntouched);
    void keepUnsavedText(bool withTitle, bool withNote = true);

    TaskController& m_controller;
    UiTimerSource& m_timers;
    TaskEntry m_stored;
    QStringList m_storedLabels;
    int m_saveDelayMs = kSaveDelayMs;
    QPointer<QObject> m_lifetime;
    bool m_guarded = false;
    std::vector<std::shared_ptr<void>> m_sources;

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

    QSet<TaskEditField> m_dirty;
    // The title was typed since the last quick edit, so it may hold quick-add words.
    bool m_titleTyped = false;
    bool m_readOnly = false;
    bool m_gone = false;
    UnsavedTextKeeper m_keeper;
    std::optional<QString> m_saveError;
    std::unique_ptr<QObject> m_saveTimer;
};

} // namespace korvane
