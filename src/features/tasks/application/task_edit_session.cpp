/*
 * Keeps a working copy of one task's fields beside the stored values and writes only the fields
 * marked dirty. The setters go through change(), which marks the field and restarts a timer;
 * flushSave() then writes columns first and labels second. Rows and labels arriving from storage
 * update the stored side and leave dirty fields alone. Typed title words can also go through the
 * quick edit, on commit or in the final save made by the destructor. Once the task is gone, the
 * session is read-only or its account has ended, nothing more is written.
 */
#include "features/tasks/application/task_edit_session.h"

#include "features/tasks/application/task_controller.h"
#include "features/tasks/domain/task_input_limits.h"
#include "shared/util/ui_timer_source.h"
#include "shared/util/user_facing_error.h"

#include <QDebug>
#include <QHash>

#include <stdexcept>

namespace korvane {

namespace {

// A note of nothing but blanks is stored as no note. The same result goes into m_stored after a
// save, so the session's idea of the row matches what was sent.
std::optional<QString> storedNote(const QString& typed)
{
    const QString note = typed.trimmed();
    return note.isEmpty() ? std::nullopt : std::optional<QString>(note);
}

// Lets finalSave() ask beforehand whether a title would be refused, as a refused title stops
// writeFields() before it writes anything.
bool titleUsable(const QString& title)
{
    return !title.trimmed().isEmpty() && !taskTitleLimitMessage(title);
}

// The editor's field of a column the server names in a conflict.
std::optional<TaskEditField> editFieldOfColumn(const QString& column)
{
    static const QHash<QString, TaskEditField> fields{
        {QStringLiteral("title"), TaskEditField::Title},
        {QStringLiteral("note"), TaskEditField::Note},
        {QStringLiteral("priority"), TaskEditField::Priority},
        {QStringLiteral("due_date"), TaskEditField::DueDate},
        {QStringLiteral("deadline"), TaskEditField::Deadline},
        {QStringLiteral("reminder_at"), TaskEditField::Reminder},
        {QStringLiteral("recurrence_rule"), TaskEditField::Recurrence},
        {QStringLiteral("project_id"), TaskEditField::Project},
    };
    // A column not listed gives nothing, and keepStoredValues() then passes over it.
    const auto found = fields.constFind(column);
    return found == fields.constEnd() ? std::nullopt : std::optional<TaskEditField>(*found);
}

} // namespace

TaskEditSession::TaskEditSession(TaskController& controller, TaskEntry task, QObject* parent)
    : TaskEditSession(controller, std::move(task), UiTimerSource::current(), parent)
{
}

TaskEditSession::TaskEditSession(TaskController& controller, TaskEntry task, UiTimerSource& timers, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_timers(timers)
    , m_stored(std::move(task))
{
    // Nothing is dirty yet, so each field is taken. The labels start out empty until
    // followStoredLabels() brings them.
    takeFromStored(false);
}

// The controller is used by reference and must still be alive here, because the final save may
// write through it.
TaskEditSession::~TaskEditSession()
{
    finalSave();
}

// From here on the session writes only while the given object lives; the QPointer turns null when
// it is destroyed. m_guarded tells a lifetime that ended from one that was never set, since both
// look null.
void TaskEditSession::setAccountLifetime(QPointer<QObject> lifetime)
{
    m_lifetime = std::move(lifetime);
    m_guarded = true;
}

// Does not cover a task that is gone; callers test m_gone themselves.
bool TaskEditSession::canWrite() const
{
    return !m_readOnly && (!m_guarded || m_lifetime);
}

// With onlyUntouched, dirty fields keep what the user entered. A missing note becomes empty text,
// since the working copy has no separate state for it.
void TaskEditSession::takeFromStored(bool onlyUntouched)
{
    const auto take = [&](TaskEditField field, auto& working, const auto& stored) {
        if (!onlyUntouched || !isDirty(field))
            working = stored;
    };
    take(TaskEditField::Title, m_title, m_stored.title);
    take(TaskEditField::Note, m_note, m_stored.note.value_or(QString()));
    take(TaskEditField::Priority, m_priority, taskPriorityFromValue(m_stored.priority));
    take(TaskEditField::DueDate, m_dueDate, m_stored.dueDate);
    take(TaskEditField::Deadline, m_deadline, m_stored.deadline);
    take(TaskEditField::Reminder, m_reminderAt, m_stored.reminderAt);
    take(TaskEditField::Recurrence, m_recurrenceRule, m_stored.recurrenceRule);
    take(TaskEditField::Project, m_projectId, m_stored.projectId);
    take(TaskEditField::Labels, m_labels, m_storedLabels);
}

// False means read-only; an equal value is accepted but marks nothing and starts no save. The
// comparison is with the working copy, not the stored value: changing "A" to "B" and back to "A"
// leaves the field dirty, and it is written.
template<typename T>
bool TaskEditSession::change(TaskEditField field, T& working, const T& value)
{
    if (m_readOnly)
        return false;
    if (value == working)
        return true;
    working = value;
    m_dirty.insert(field);
    scheduleSave();
    return true;
}

bool TaskEditSession::setTitle(const QString& title)
{
    const bool accepted = change(TaskEditField::Title, m_title, title);
    // An equal value is accepted too, so the dirty mark is what shows that the user changed the
    // words.
    if (accepted && isDirty(TaskEditField::Title))
        m_titleTyped = true;
    return accepted;
}

bool TaskEditSession::setNote(const QString& note)
{
    return change(TaskEditField::Note, m_note, note);
}

bool TaskEditSession::setPriority(TaskPriority priority)
{
    return change(TaskEditField::Priority, m_priority, priority);
}

bool TaskEditSession::setDueDate(const std::optional<QDateTime>& due)
{
    return change(TaskEditField::DueDate, m_dueDate, due);
}

bool TaskEditSession::setDeadline(const std::optional<QDateTime>& deadline)
{
    return change(TaskEditField::Deadline, m_deadline, deadline);
}

bool TaskEditSession::setReminderAt(const std::optional<QDateTime>& reminderAt)
{
    return change(TaskEditField::Reminder, m_reminderAt, reminderAt);
}

bool TaskEditSession::setRecurrenceRule(const std::optional<QString>& rule)
{
    return change(TaskEditField::Recurrence, m_recurrenceRule, rule);
}

bool TaskEditSession::setProjectId(const std::optional<QString>& projectId)
{
    return change(TaskEditField::Project, m_projectId, projectId);
}

bool TaskEditSession::setLabels(const QStringList& names)
{
    if (m_readOnly)
        return false;
    m_labelsLoaded = true; // a choice made before the stored labels arrived wins over them
    return change(TaskEditField::Labels, m_labels, names);
}

// The save timer may keep running; if nothing else is dirty when it fires, flushSave() returns
// without writing.
void TaskEditSession::revertTitle()
{
    m_dirty.remove(TaskEditField::Title);
    m_titleTyped = false;
    if (m_title == m_stored.title)
        return;
    m_title = m_stored.title;
    Q_EMIT workingCopyChanged();
}

void TaskEditSession::followStoredRow(const TaskEntry& row)
{
    if (row.id != m_stored.id)
        return;
    // The old row is needed to see what changed, and the new one must be in place before the
    // signals, so that slots read current values.
    const TaskEntry previous = std::exchange(m_stored, row);
    bool changed = false;
    const auto follow = [&](TaskEditField field, auto& working, const auto& before, const auto& after) {
        // A clean field may differ from storage on purpose. After "Buy " is saved, m_stored holds
        // "Buy" while the field keeps its blank; the row that follows has "Buy" before and after,
        // so the blank is not taken away in the middle of typing.
        if (isDirty(field) || before == after || working == after)
            return;
        working = after;
        changed = true;
    };
    follow(TaskEditField::Title, m_title, previous.title, row.title);
    follow(TaskEditField::Note, m_note, previous.note.value_or(QString()), row.note.value_or(QString()));
    follow(TaskEditField::Priority, m_priority, taskPriorityFromValue(previous.priority), taskPriorityFromValue(row.priority));
    follow(TaskEditField::DueDate, m_dueDate, previous.dueDate, row.dueDate);
    follow(TaskEditField::Deadline, m_deadline, previous.deadline, row.deadline);
    follow(TaskEditField::Reminder, m_reminderAt, previous.reminderAt, row.reminderAt);
    follow(TaskEditField::Recurrence, m_recurrenceRule, previous.recurrenceRule, row.recurrenceRule);
    follow(TaskEditField::Project, m_projectId, previous.projectId, row.projectId);
    if (!isDirty(TaskEditField::Title) && previous.title != row.title)
        m_titleTyped = false; // the title shown now is the stored one, not typed words
    Q_EMIT storedRowChanged();
    if (changed)
        Q_EMIT workingCopyChanged();
}

// The stored list is replaced even while the labels are dirty, but the working copy then stays.
// Otherwise the first list is taken and announced even when it is empty, which tells the view that
// the labels have arrived.
void TaskEditSession::followStoredLabels(const QStringList& names)
{
    const QStringList previous = std::exchange(m_storedLabels, names);
    if (isDirty(TaskEditField::Labels))
        return;
    if (m_labelsLoaded && (previous == names || m_labels == names))
        return;
    m_labelsLoaded = true;
    m_labels = names;
    Q_EMIT workingCopyChanged();
}

void TaskEditSession::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    if (readOnly) {
        // Nothing of a viewer's would be accepted: the stored values are shown again.
        cancelTimer();
        // Asked before the marks are cleared, as afterwards there would be nothing left to
        // announce.
        const bool hadEdits = isDirty();
        m_dirty.clear();
        m_titleTyped = false;
        takeFromStored(false);
        setSaveError(std::nullopt);
        if (hadEdits)
            Q_EMIT workingCopyChanged();
    }
    Q_EMIT readOnlyChanged();
}

// Runs once: later calls return early, so taskGone is emitted a single time. The dirty marks stay,
// because finalSave() needs them to find the text to keep.
void TaskEditSession::markTaskGone()
{
    if (m_gone)
        return;
    m_gone = true;
    cancelTimer();
    if (isDirty() || m_titleTyped)
        setSaveError(kTaskGoneError);
    Q_EMIT taskGone();
}

void TaskEditSession::keepStoredValues(const QStringList& columns)
{
    bool changed = false;
    for (const QString& column : columns) {
        const std::optional<TaskEditField> field = editFieldOfColumn(column);
        if (!field || !isDirty(*field))
            continue;
        m_dirty.remove(*field);
        changed = true;
        if (*field == TaskEditField::Title)
            m_titleTyped = false;
    }
    if (!changed)
        return;
    // The marks are already removed, so this resets the named fields and spares the rest. With
    // title and note dirty and only "note" named, the note returns to its stored text while the
    // title stays dirty and its timer keeps running.
    takeFromStored(true);
    if (!isDirty())
        cancelTimer();
    Q_EMIT workingCopyChanged();
}

// Each change starts the delay over, so a burst of typing ends in one save, after m_saveDelayMs
// without a further change.
void TaskEditSession::scheduleSave()
{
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

void TaskEditSession::setSaveError(const std::optional<QString>& error)
{
    if (error == m_saveError)
        return;
    m_saveError = error;
    Q_EMIT saveErrorChanged();
}

// Labels are not part of these edits; writeLabels() sends them in a call of its own.
TaskFieldEdits TaskEditSession::pendingEdits(bool withTitle) const
{
    TaskFieldEdits edits;
    if (withTitle && isDirty(TaskEditField::Title))
        edits.title = m_title;
    if (isDirty(TaskEditField::Note))
        edits.note = storedNote(m_note);
    if (isDirty(TaskEditField::Priority))
        edits.priority = m_priority;
    if (isDirty(TaskEditField::DueDate))
        edits.dueDate = m_dueDate;
    if (isDirty(TaskEditField::Deadline))
        edits.deadline = m_deadline;
    if (isDirty(TaskEditField::Reminder))
        edits.reminderAt = m_reminderAt;
    if (isDirty(TaskEditField::Recurrence))
        edits.recurrenceRule = m_recurrenceRule;
    if (isDirty(TaskEditField::Project))
        edits.projectId = m_projectId;
    return edits;
}

// The title length is checked before the write, so a title that is too long stops the other
// columns as well. Without withTitle the title keeps its dirty mark for the quick edit. When only
// labels are dirty the edits are empty and the controller is not called.
void TaskEditSession::writeFields(bool withTitle)
{
    if (withTitle && isDirty(TaskEditField::Title))
        checkTaskTitleLength(m_title);
    const TaskFieldEdits edits = pendingEdits(withTitle);
    if (edits == TaskFieldEdits{})
        return;
    if (!m_controller.editTask(m_stored.id, edits)) {
        markTaskGone();
        throw UserFacingError(kTaskGoneError);
    }
    // What storage holds now: the row that follows this save then changes nothing
    // that is being typed.
    if (edits.title) {
        m_stored.title = edits.title->trimmed();
        // m_titleTyped stays set: a title saved by the timer can still go through the quick edit
        // when it is committed.
        m_dirty.remove(TaskEditField::Title);
    }
    // The marks go only after the write succeeded, so a failed save leaves the fields to the next
    // attempt.
    const auto written = [&](TaskEditField field, auto& stored, const auto& value) {
        if (!isDirty(field))
            return;
        stored = value;
        m_dirty.remove(field);
    };
    written(TaskEditField::Note, m_stored.note, storedNote(m_note));
    written(TaskEditField::Priority, m_stored.priority, qint64(taskPriorityValue(m_priority)));
    written(TaskEditField::DueDate, m_stored.dueDate, m_dueDate);
    written(TaskEditField::Deadline, m_stored.deadline, m_deadline);
    written(TaskEditField::Reminder, m_stored.reminderAt, m_reminderAt);
    written(TaskEditField::Recurrence, m_stored.recurrenceRule, m_recurrenceRule);
    written(TaskEditField::Project, m_stored.projectId, m_projectId);
}

// Every name is checked before the call, so one that is too long leaves the stored labels as they
// were. The columns have been written by then and stay written; just the labels remain dirty.
void TaskEditSession::writeLabels()
{
    if (!isDirty(TaskEditField::Labels))
        return;
    for (const QString& name : m_labels) {
        if (const auto message = labelNameLimitMessage(name))
            throw UserFacingError(*message);
    }
    m_controller.setTaskLabels(m_stored.id, m_labels);
    m_storedLabels = m_labels;
    m_dirty.remove(TaskEditField::Labels);
}

// Having nothing to save counts as success, even for a task that is gone. After a failure no new
// timer is started here: the edits stay dirty until the next change or an explicit save.
bool TaskEditSession::flushSave()
{
    if (!isDirty())
        return true;
    if (!canWrite() || m_gone)
        return false;
    try {
        writeFields(true);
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

bool TaskEditSession::saveNow()
{
    cancelTimer();
    return flushSave();
}

bool TaskEditSession::runQuickEdit()
{
    try {
        // The other fields first, so a date picked just before Enter is not replaced
        // by the stored value that the quick edit reads back.
        writeFields(false);
        writeLabels();
        checkTaskTitleLength(m_title);
        const QuickEditResult result = m_controller.applyQuickEditToTask(m_stored.id, m_title);
        if (!result.task) {
            markTaskGone();
            setSaveError(kTaskGoneError);
            return false;
        }
        m_title = result.title;
        m_titleTyped = false;
        // Must come before takeFromStored(), which skips dirty fields. The values the quick edit
        // set then reach the working copy from the returned row.
        m_dirty.remove(TaskEditField::Title);
        m_stored = *result.task;
        takeFromStored(true);
        setSaveError(std::nullopt);
        Q_EMIT workingCopyChanged();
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
    cancelTimer();
    // The grammar runs only over words the user typed, never over a title that
    // merely stands in the field (it may have been renamed elsewhere meanwhile).
    if (!m_titleTyped || m_title.trimmed().isEmpty() || !canWrite() || m_gone)
        return flushSave();
    // The quick edit has saved the other fields too, so the flush finds work only if something was
    // changed while its signals ran.
    return runQuickEdit() && flushSave();
}

bool TaskEditSession::closeAndFlush()
{
    // A task found gone was said so; its text goes to the keeper with the final save.
    if (m_gone)
        return true;
    // With nothing dirty, flushSave() returns true and leaves an earlier error standing, so the
    // error is asked about separately.
    return commitTitleQuickEdit() && !m_saveError.has_value();
}

// Saves the title as plain text and does not run the quick edit; m_titleTyped stays set, so the
// final save still does.
bool TaskEditSession::leave()
{
    cancelTimer();
    // Told already (the message stands in the view), or nowhere to write any more:
    // the final save keeps the text for later.
    if (m_gone || !canWrite())
        return true;
    return flushSave();
}

QString TaskEditSession::unsavedText(bool withTitle, bool withNote) const
{
    QStringList parts;
    // A typed title counts even when the timer has saved it, because its quick edit has not run
    // yet. Title and note are trimmed and separated by a blank line.
    if (withTitle && (isDirty(TaskEditField::Title) || m_titleTyped) && !m_title.trimmed().isEmpty())
        parts << m_title.trimmed();
    if (withNote && isDirty(TaskEditField::Note) && !m_note.trimmed().isEmpty())
        parts << m_note.trimmed();
    return parts.join(QStringLiteral("\n\n"));
}

// Afterwards the final save neither writes nor keeps the title and note, while other dirty fields
// are still written.
void TaskEditSession::letUnsavedTextGo()
{
    m_dirty.remove(TaskEditField::Title);
    m_dirty.remove(TaskEditField::Note);
    m_titleTyped = false;
}

// Without a keeper, or with nothing but blanks, nothing happens. Errors are logged and go no
// further, since this also runs during destruction.
void TaskEditSession::keepUnsavedText(bool withTitle, bool withNote)
{
    const QString text = unsavedText(withTitle, withNote);
    if (text.isEmpty() || !m_keeper)
        return;
    try {
        m_keeper(m_stored.id, m_stored.title, text);
    } catch (const std::exception& error) {
        qWarning() << "keeping an unsaved task text failed:" << error.what();
    }
}

void TaskEditSession::finalSave()
{
    cancelTimer();
    // A viewer's edits were never accepted; a closed account's file is gone.
    if (!canWrite())
        return;
    if (m_gone) {
        keepUnsavedText(true);
        return;
    }
    const bool quickEdit = m_titleTyped && titleUsable(m_title);
    // Dropping the mark lets writeFields() pass its length check, so a changed note or date is
    // still saved. A title that is too long goes to the keeper; a blank one yields no text to
    // keep.
    if (isDirty(TaskEditField::Title) && !titleUsable(m_title)) {
        // The other fields are still written; the title that would be refused is kept.
        keepUnsavedText(true, false);
        m_dirty.remove(TaskEditField::Title);
        m_titleTyped = false;
    }
    try {
        // The title is left out when the quick edit is about to write it. If this step fails, the
        // quick edit is not tried and the text goes to the keeper.
        writeFields(!quickEdit);
        writeLabels();
    } catch (const std::exception& error) {
        qWarning() << "final task save failed:" << error.what();
        keepUnsavedText(true);
        return;
    }
    if (!quickEdit)
        return;
    try {
        // A missing task is turned into an exception so that both kinds of failure end at the
        // keeper. The note was written above and is clean by now, so only the title is handed
        // over.
        if (!m_controller.applyQuickEditToTask(m_stored.id, m_title).task)
            throw std::runtime_error("the task is gone");
        m_titleTyped = false;
        m_dirty.remove(TaskEditField::Title);
    } catch (const std::exception& error) {
        qWarning() << "final quick edit failed:" << error.what();
        keepUnsavedText(true);
    }
}

} // namespace korvane
