#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace korvane {

enum class ReminderPresetKind
{
    InTenMinutes,
    InAnHour,
    ThisEvening,
    TomorrowMorning,
};

// One ready-made reminder instant of the reminder picker.
struct ReminderPreset
{
    ReminderPresetKind kind;
    QString label;
    QDateTime at;
    QString trailing; // the clock time it gives, "HH:mm"

    bool operator==(const ReminderPreset&) const = default;
};

// The presets for one reading of the clock: in 10 minutes, in an hour, this evening
// at 18:00 (only while 18:00 today is still ahead) and tomorrow at 09:00 (the next
// calendar day, whatever the length of today).
QList<ReminderPreset> reminderPickerPresets(const QDateTime& now);

// Minutes after midnight as a time of day; none stays none.
std::optional<QTime> reminderDefaultTimeOfDay(const std::optional<int>& minutes);

} // namespace korvane
