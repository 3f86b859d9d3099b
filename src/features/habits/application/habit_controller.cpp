/*
 * Turns form drafts and day marks into DAO writes, checking names and numbers before anything is
 * stored. After each write a shared follow-up queues a widget snapshot and, when given a habit id,
 * plans that habit's reminder from the stored row. Archiving and deleting cancel the reminder
 * themselves and pass no id. These side jobs run as best effort after the write.
 */
#include "features/habits/application/habit_controller.h"

#include "database/daos/habit_dao.h"
#include "features/habits/application/habit_reminders.h"
#include "features/habits/domain/date_key.h"
#include "features/habits/domain/habit_number.h"
#include "features/notifications/application/notification_service.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/widgets_bridge/application/widget_providers.h"
#include "features/widgets_bridge/application/widget_snapshot_service.h"
#include "database/database_providers.h"
#include "shared/util/best_effort.h"
#include "shared/util/user_facing_error.h"

#include <cmath>

namespace korvane {

namespace {

// The limit applies to the trimmed name: 200 is accepted, 201 refused. The size counts UTF-16
// units, so an emoji outside the basic plane takes two.
QString checkedName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw UserFacingError(QStringLiteral("Введите название привычки"));
    if (trimmed.size() > HabitController::kMaxNameLength)
        throw UserFacingError(QStringLiteral("Название не длиннее %1 символов").arg(HabitController::kMaxNameLength));
    return trimmed;
}

// The finiteness test is needed for NaN, which would slip past the range test because comparing it
// with a limit yields false.
double checkedValue(double value)
{
    // Below 0 is allowed: a negative amount clears the day, as 0 does.
    if (!std::isfinite(value) || std::abs(value) > kMaxHabitNumber)
        throw UserFacingError(habitNumberRefusal());
    return value;
}

// Leaves the type unset, since an update must not change it; creation fills it in afterwards.
HabitsCompanion rowFrom(const HabitDraft& draft)
{
    HabitsCompanion row;
    row.name = checkedName(draft.name);
    row.question = draft.question.trimmed();
    row.color = draft.color;
    row.unit = draft.unit.trimmed();
    row.target = checkedValue(draft.target);
    row.targetType = draft.atMost ? 1 : 0;
    row.freqNumerator = draft.frequency.numerator;
    row.freqDenominator = draft.frequency.denominator;
    row.reminderMinutes = draft.reminderMinutes;
    row.notes = draft.notes.trimmed();
    return row;
}

} // namespace

QString HabitController::createHabit(const HabitDraft& draft)
{
    HabitsCompanion row = rowFrom(draft);
    row.type = draft.measurable ? 1 : 0;
    const QString id = m_scope.read(habitDaoProvider)->createHabit(row);
    afterMutation(id);
    return id;
}

void HabitController::updateHabit(const QString& id, const HabitDraft& draft)
{
    m_scope.read(habitDaoProvider)->updateHabit(id, rowFrom(draft));
    afterMutation(id);
}

void HabitController::setArchived(const QString& id, bool archived)
{
    m_scope.read(habitDaoProvider)->setArchived(id, archived);
    if (archived) {
        // Cancelled by key, without reading the habit back. Restoring a habit takes the other
        // branch, which plans the reminder again.
        tryBestEffortSync([&] { m_scope.read(notificationServiceProvider)->cancelTaskReminder(habitReminderId(id)); });
        afterMutation(std::nullopt);
    } else {
        afterMutation(id);
    }
}

void HabitController::deleteHabit(const QString& id)
{
    m_scope.read(habitDaoProvider)->deleteHabit(id);
    // Has to be done here: once the row is deleted, the follow-up has no habit to plan or cancel
    // from.
    tryBestEffortSync([&] { m_scope.read(notificationServiceProvider)->cancelTaskReminder(habitReminderId(id)); });
    afterMutation(std::nullopt);
}

bool HabitController::toggleMark(const QDateTime& day, const QString& habitId, double currentValue)
{
    // Decides from the value the caller passes, not from the stored mark. An amount of 3.5 counts
    // as done and is cleared to 0, while 0 or a negative amount becomes 1.
    const bool done = !(currentValue > 0);
    m_scope.read(habitDaoProvider)->setMark(habitId, dateKeyFor(day), done ? 1.0 : 0.0);
    afterMutation(std::nullopt);
    return done;
}

void HabitController::setValue(const QDateTime& day, const QString& habitId, double value)
{
    m_scope.read(habitDaoProvider)->setMark(habitId, dateKeyFor(day), checkedValue(value));
    afterMutation(std::nullopt);
}

void HabitController::afterMutation(const std::optional<QString>& habitId)
{
    tryBestEffortSync([&] { m_scope.read(widgetSnapshotServiceProvider)->queuePublish(); });
    if (!habitId)
        return;
    // A reminder that fails to plan never undoes the change itself.
    tryBestEffortSync([&] {
        // Reads the row back so that the reminder follows what was stored, not the draft; a habit
        // no longer found is skipped.
        if (const std::optional<HabitRow> habit = m_scope.read(habitDaoProvider)->findHabit(*habitId))
            scheduleHabitReminder(*habit, *m_scope.read(notificationServiceProvider));
    });
}

} // namespace korvane
