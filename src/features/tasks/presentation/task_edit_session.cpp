/*
 * Keeps a working copy of one task and writes it through the controller. A setter that really
 * changes something marks the form or the labels dirty and restarts one shared timer; when it
 * fires, or on an explicit flush, flushSave() writes the dirty parts and turns a failure into an
 * error text. A typed title is also run through the quick edit on commit, after pending edits are
 * stored, and the result is read back into the copy. Changes stored elsewhere come in through
 * followStoredRow(), and destruction makes a last attempt to save.
 */
#include "features/tasks/presentation/task_edit_session.h"

#include "features/tasks/application/task_controller.h"
#include "features/tasks/domain/task_input_limits.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/ui_timer_source.h"

#include <QDebug>

namespace korvane {

namespace {

const QString kGenericSaveError = QStringLiteral("Не удалось сохранить изменения");

} // namespace

TaskEditSession::TaskEditSession(TaskController& controller, TaskEntry task, QObject* parent)
    : TaskEditSession(controller, std::move(task), UiTimerSource::current(), parent)
{
}

// The fields are read from m_task because the argument has already been moved from. This relies on
// m_task being declared before them in the class.
TaskEditSession::TaskEditSession(TaskController& controller, TaskEntry task, UiTimerSource& timers, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_timers(timers)
    , m_task(std::move(task))
    , m_title(m_task.title)
    , m_note(m_task.note.value_or(QString()))
    , m_priority(taskPriorityFromValue(m_task.priority))
    , m_dueDate(m_task.dueDate)
    , m_deadline(m_task.deadline)
    , m_reminderAt(m_task.reminderAt)
    , m_recurrenceRule(m_task.recurrenceRule)
    , m_projectId(m_task.projectId)
{
}

TaskEditSession::~TaskEditSession()
{
    finalSave();
}

void TaskEditSession::setTitle(const QString& title)
{
    // Equal text is ignored, here as in the other setters, so a view that writes back the value it
    // was given neither dirties the form nor restarts the timer.
    if (title == m_title)
        return;
    m_title = title;
    // Remembers that the title still has to go through the quick edit; runQuickEdit() clears it,
    // and finalSave() catches up if that never happened.
    m_titleTyped = true;
    onFormChanged();
}

void TaskEditSession::setNote(const QString& note)
{
    if (note == m_note)
        return;
    m_note = note;
    onFormChanged();
}

void TaskEditSession::setPriority(TaskPriority priority)
{
    if (priority == m_priority)
        return;
    m_priority = priority;
    onFormChanged();
}

void TaskEditSession::setDueDate(const std::optional<QDateTime>& due)
{
    if (due == m_dueDate)
        return;
    m_dueDate = due;
    onFormChanged();
}

void TaskEditSession::setDeadline(const std::optional<QDateTime>& deadline)
{
    if (deadline == m_deadline)
        return;
    m_deadline = deadline;
    onFormChanged();
}

void TaskEditSession::setReminderAt(const std::optional<QDateTime>& reminderAt)
{
    if (reminderAt == m_reminderAt)
        return;
    m_reminderAt = reminderAt;
    onFormChanged();
}

void TaskEditSession::setRecurrenceRule(const std::optional<QString>& rule)
{
    if (rule == m_recurrenceRule)
        return;
    m_recurrenceRule = rule;
    onFormChanged();
}

void TaskEditSession::setProjectId(const std::optional<QString>& projectId)
{
    if (projectId == m_projectId)
        return;
    m_projectId = projectId;
    onFormChanged();
}

void TaskEditSession::setLabels(const QStringList& names)
{
    m_labelsLoaded = true; // a choice made before the stored labels arrived wins over them
    if (names == m_labels)
        return;
    m_labels = names;
    // Labels have their own flag because they are written by a separate call, so changing them
    // alone leaves the form unwritten.
    m_labelsDirty = true;
    scheduleSave();
}

// Takes over just the fields that differ between the two stored rows. If the due date changed in
// the store while the user was editing the priority, the new date comes in and the edited priority
// stays; if both sides touched the same field, the stored value wins. The title is left as typed,
// and the note follows only when the caller allows it.
void TaskEditSession::followStoredRow(const TaskEntry& previous, const TaskEntry& row, bool followNote)
{
    m_task = row;
    if (previous.priority != row.priority)
        m_priority = taskPriorityFromValue(row.priority);
    if (previous.dueDate != row.dueDate)
        m_dueDate = row.dueDate;
    if (previous.deadline != row.deadline)
        m_deadline = row.deadline;
    if (previous.reminderAt != row.reminderAt)
        m_reminderAt = row.reminderAt;
    if (previous.recurrenceRule != row.recurrenceRule)
        m_recurrenceRule = row.recurrenceRule;
    if (previous.projectId != row.projectId)
        m_projectId = row.projectId;
    if (followNote && previous.note != row.note)
        m_note = row.note.value_or(QString());
}

void TaskEditSession::loadLabels(const QStringList& names)
{
    if (m_labelsLoaded)
        return;
    // Stored labels fill the copy once and leave the dirty flag alone, so loading them causes no
    // write.
    m_labelsLoaded = true;
    m_labels = names;
}

void TaskEditSession::onFormChanged()
{
    m_formDirty = true;
    scheduleSave();
}

void TaskEditSession::scheduleSave()
{
    // Dropping the running timer makes the delay count from the last edit, so a burst of typing
    // ends in one save.
    cancelTimer();
    m_saveTimer = m_timers.startOneShot(m_saveDelayMs, [this] {
        // The handle may be the timer that is firing now: let it go after its signal.
        if (QObject* fired = m_saveTimer.release())
            fired->deleteLater();
        flushSave();
    });
}

void TaskEditSession::cancelTimer()
{
    m_saveTimer.reset();
}

bool TaskEditSession::cancelTimerAndFlush()
{
    cancelTimer();
    return flushSave();
}

void TaskEditSession::setSaveError(const std::optional<QString>& error)
{
    // The same error again emits nothing, so a save that keeps failing for one reason notifies the
    // views once.
    if (error == m_saveError)
        return;
    m_saveError = error;
    Q_EMIT saveErrorChanged();
}

void TaskEditSession::writeForm(const QString& title)
{
    checkTaskTitleLength(title);
    TaskFieldEdits edits;
    const QString note = m_note.trimmed();
    // A note of only spaces is stored as no note. Trimming affects the written value alone; m_note
    // keeps what was typed.
    edits.note = note.isEmpty() ? std::optional<QString>() : std::optional<QString>(note);
    edits.dueDate = m_dueDate;
    edits.deadline = m_deadline;
    edits.reminderAt = m_reminderAt;
    edits.recurrenceRule = m_recurrenceRule;
    edits.projectId = m_projectId;
    m_controller.updateTask(m_task.id, title, m_priority, edits);
    // Reached only when the update did not throw, so a refused form stays dirty and the next flush
    // tries it again.
    m_formDirty = false;
}

void TaskEditSession::writeLabels()
{
    // Every name is checked before the write, so one name over the limit refuses the whole set and
    // leaves the stored labels as they were.
    for (const QString& name : m_labels) {
        if (const auto message = labelNameLimitMessage(name))
            throw UserFacingError(*message);
    }
    m_controller.setTaskLabels(m_task.id, m_labels);
    m_labelsDirty = false;
}

bool TaskEditSession::flushSave()
{
    if (!isDirty())
        return true;
    try {
        // The form goes first; if it throws, the labels are not tried and keep their flag for the
        // next flush. The error is cleared only after both parts have passed.
        if (m_formDirty)
            writeForm(m_title);
        if (m_labelsDirty)
            writeLabels();
        setSaveError(std::nullopt);
        return true;
    } catch (const UserFacingError& error) {
        setSaveError(error.message());
    } catch (const std::exception& error) {
        qWarning() << "task edit save failed:" << error.what();
        setSaveError(kGenericSaveError);
    }
    return false;
}

void TaskEditSession::reloadFrom(const TaskEntry& row)
{
    // Title and note are not touched here: the title comes from the quick edit's own result, and
    // the note stays as it is in the working copy.
    m_task = row;
    m_priority = taskPriorityFromValue(row.priority);
    m_dueDate = row.dueDate;
    m_deadline = row.deadline;
    m_reminderAt = row.reminderAt;
    m_recurrenceRule = row.recurrenceRule;
    m_projectId = row.projectId;
}

bool TaskEditSession::runQuickEdit()
{
    // A blank title holds nothing to apply and counts as success, so it does not stop the caller.
    if (m_title.trimmed().isEmpty())
        return true;
    try {
        checkTaskTitleLength(m_title);
        const QuickEditResult result = m_controller.applyQuickEditToTask(m_task.id, m_title);
        m_title = result.title;
        m_titleTyped = false;
        if (result.task)
            reloadFrom(*result.task);
        // Views are told to reread the copy before the message about the applied changes goes out.
        Q_EMIT workingCopyReloaded();
        if (!result.changes.isEmpty())
            Q_EMIT quickEditApplied(QStringLiteral("Применено: ") + result.changes.join(QStringLiteral(", ")));
        return true;
    } catch (const UserFacingError& error) {
        setSaveError(error.message());
    } catch (const std::exception& error) {
        qWarning() << "task quick edit failed:" << error.what();
        setSaveError(kGenericSaveError);
    }
    return false;
}

bool TaskEditSession::commitTitleQuickEdit()
{
    // Pending edits go first, so a date picked just before Enter is not replaced by
    // the stored value that the quick edit reads back.
    if (!cancelTimerAndFlush())
        return false;
    // The second flush stores whatever became dirty during the quick edit, for instance through a
    // slot of workingCopyReloaded; with nothing dirty it simply succeeds.
    return runQuickEdit() && flushSave();
}

bool TaskEditSession::closeAndFlush()
{
    if (!commitTitleQuickEdit())
        return false;
    return !m_saveError.has_value();
}

void TaskEditSession::finalSave()
{
    // Form, labels and quick edit each have their own try block, so a failure in one does not keep
    // the labels from being written, and no standard exception gets out into the destructor.
    cancelTimer();
    const bool titleTyped = m_titleTyped;
    if (m_formDirty) {
        // Nothing can be shown any more: a title that would be refused is replaced by
        // the stored one so that the other fields are still written.
        const bool titleUsable = !m_title.trimmed().isEmpty() && !taskTitleLimitMessage(m_title);
        try {
            writeForm(titleUsable ? m_title : m_task.title);
        } catch (const std::exception& error) {
            qWarning() << "final task save failed:" << error.what();
        }
    }
    if (m_labelsDirty) {
        try {
            writeLabels();
        } catch (const std::exception& error) {
            qWarning() << "final label save failed:" << error.what();
        }
    }
    // The quick edit reads stored values back, so it runs only once the form is written. After a
    // blank title the form went out with the stored one and nothing is applied here.
    if (titleTyped && !m_formDirty) {
        try {
            checkTaskTitleLength(m_title);
            if (!m_title.trimmed().isEmpty())
                m_controller.applyQuickEditToTask(m_task.id, m_title);
            m_titleTyped = false;
        } catch (const std::exception& error) {
            qWarning() << "final quick edit failed:" << error.what();
        }
    }
}

} // namespace korvane
