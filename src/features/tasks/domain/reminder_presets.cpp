/*
 * Builds the reminder picker's choices from one reading of the clock, and turns a stored minute
 * count into a time of day.
 */
#include "features/tasks/domain/reminder_presets.h"

namespace korvane {

QList<ReminderPreset> reminderPickerPresets(const QDateTime& now)
{
    const auto clock = [](const QDateTime& at) { return at.toString(QStringLiteral("HH:mm")); };
    QList<ReminderPreset> presets;
    // At 23:55 this lands on the next day and its caption reads "00:05".
    const QDateTime inTen = now.addSecs(600);
    const QDateTime inHour = now.addSecs(3600);
    presets.append({ReminderPresetKind::InTenMinutes, QStringLiteral("Через 10 минут"), inTen, clock(inTen)});
    presets.append({ReminderPresetKind::InAnHour, QStringLiteral("Через час"), inHour, clock(inHour)});
    const QDateTime evening(now.date(), QTime(18, 0));
    // Strictly later: at exactly 18:00 the evening entry is left out.
    if (evening > now)
        presets.append({ReminderPresetKind::ThisEvening, QStringLiteral("Сегодня вечером"), evening, QStringLiteral("18:00")});
    const QDateTime morning(now.date().addDays(1), QTime(9, 0));
    presets.append({ReminderPresetKind::TomorrowMorning, QStringLiteral("Завтра утром"), morning, QStringLiteral("09:00")});
    return presets;
}

std::optional<QTime> reminderDefaultTimeOfDay(const std::optional<int>& minutes)
{
    if (!minutes)
        return std::nullopt;
    // % keeps the sign, so adding 1440 lifts negatives: -30 gives 1410, or 23:30, and 1500 wraps
    // to 01:00.
    const int total = ((*minutes % 1440) + 1440) % 1440;
    return QTime(total / 60, total % 60);
}

} // namespace korvane
