/*
 * Checks which quick reminder choices are offered at a given moment, and how a stored number of
 * minutes becomes a default time of day. The current time is passed in, so the boundary cases do
 * not depend on the clock of the machine.
 */
#include "features/tasks/domain/reminder_presets.h"

#include <gtest/gtest.h>

namespace korvane {

TEST(ReminderPresetsTest, PresetsAroundSixInTheEveningAndMidnight)
{
    struct Case
    {
        QDateTime now;
        QStringList shown; // "label trailing yyyy-MM-dd HH:mm"
    };
    // Joins label and full date into one string, so a single list comparison covers wording,
    // order, date and the absence of a preset.
    const auto row = [](const char* label, const char* at) -> QString { return QString::fromUtf8(label) + QLatin1Char(' ') + QLatin1String(at); };
    // The evening choice is 18:00 today and must lie strictly ahead: it is offered at 17:59 and
    // gone at 18:00. Tomorrow follows the calendar date, so at 23:30 on 31 December it means 1
    // January 09:00.
    const QList<Case> cases = {
        {QDateTime(QDate(2026, 3, 10), QTime(17, 59)),
         {row("Через 10 минут", "2026-03-10 18:09"), row("Через час", "2026-03-10 18:59"),
          row("Сегодня вечером", "2026-03-10 18:00"), row("Завтра утром", "2026-03-11 09:00")}},
        {QDateTime(QDate(2026, 3, 10), QTime(18, 0)),
         {row("Через 10 минут", "2026-03-10 18:10"), row("Через час", "2026-03-10 19:00"),
          row("Завтра утром", "2026-03-11 09:00")}},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 30)),
         {row("Через 10 минут", "2026-12-31 23:40"), row("Через час", "2027-01-01 00:30"),
          row("Завтра утром", "2027-01-01 09:00")}},
        {QDateTime(QDate(2026, 4, 30), QTime(0, 0)),
         {row("Через 10 минут", "2026-04-30 00:10"), row("Через час", "2026-04-30 01:00"),
          row("Сегодня вечером", "2026-04-30 18:00"), row("Завтра утром", "2026-05-01 09:00")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        QStringList shown;
        for (const ReminderPreset& preset : reminderPickerPresets(c.now)) {
            EXPECT_EQ(preset.trailing, preset.at.toString(QStringLiteral("HH:mm")));
            shown << preset.label + QLatin1Char(' ') + preset.at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(ReminderPresetsTest, DefaultTimeOfDayFromMinutes)
{
    // The argument counts minutes from midnight: 1005 is 16 * 60 + 45, giving 16:45.
    EXPECT_EQ(reminderDefaultTimeOfDay(540), QTime(9, 0));
    EXPECT_EQ(reminderDefaultTimeOfDay(1005), QTime(16, 45));
    EXPECT_EQ(reminderDefaultTimeOfDay(std::nullopt), std::nullopt);
    // Negative minutes wrap back over midnight, so -60 is 23:00 rather than no time.
    EXPECT_EQ(reminderDefaultTimeOfDay(-60), QTime(23, 0));
}

} // namespace korvane
