/*
 * Turns dates into the Russian wording and tones of a task row. Functions that take an instant
 * convert it to local time before comparing or printing it. The caller supplies `today` or `now`
 * and nothing here reads the clock, so calls given the same value agree with each other.
 */
#include "features/tasks/domain/task_date_wording.h"

#include "shared/util/due_time.h"
#include "shared/util/capitalize_first.h"
#include "shared/util/russian_locale.h"

#include <QLocale>

namespace korvane {

QString russianDayWord(qint64 n)
{
    const qint64 tens = n % 100;
    const qint64 ones = n % 10;
    // Tested before the last digit: 12 ends in 2 but takes "дней", as does 112, while 21 falls
    // through to "день".
    if (tens >= 11 && tens <= 14)
        return QStringLiteral("дней");
    if (ones == 1)
        return QStringLiteral("день");
    if (ones >= 2 && ones <= 4)
        return QStringLiteral("дня");
    return QStringLiteral("дней");
}

QString russianTaskNoun(qint64 n)
{
    const qint64 tens = n % 100;
    const qint64 ones = n % 10;
    // The same rule with the exceptions folded into each test: 11 gives "задач", 21 "задача", 22
    // "задачи".
    if (ones == 1 && tens != 11)
        return QStringLiteral("задача");
    if (ones >= 2 && ones <= 4 && !(tens >= 12 && tens <= 14))
        return QStringLiteral("задачи");
    return QStringLiteral("задач");
}

QString formatRussianDate(const QDate& date, const QString& pattern)
{
    return russianLocale().toString(date, pattern);
}

QString monthTitle(const QDate& month)
{
    // The stand-alone form is the nominative "март"; a pattern with a day would give the genitive
    // "марта".
    return capitalizeFirst(russianLocale().standaloneMonthName(month.month(), QLocale::LongFormat)) + QLatin1Char(' ')
        + QString::number(month.year());
}

QString taskRelativeDateLabel(const QDateTime& date, const QDate& today, bool includeWeekdayForOther)
{
    const QDate day = date.toLocalTime().date();
    if (day == today)
        return QStringLiteral("Сегодня");
    if (day == today.addDays(1))
        return QStringLiteral("Завтра");
    if (day == today.addDays(-1))
        return QStringLiteral("Вчера");
    return formatRussianDate(day, includeWeekdayForOther ? QStringLiteral("ddd, d MMM") : QStringLiteral("d MMM"));
}

DueTone taskDueTone(const QDateTime& due, bool isCompleted, const QDate& today)
{
    const QDate day = due.toLocalTime().date();
    // A completed task from a past day falls through to Neutral.
    if (day < today && !isCompleted)
        return DueTone::Overdue;
    if (day == today)
        return DueTone::Today;
    return DueTone::Neutral;
}

bool isTaskOverdue(const std::optional<QDateTime>& due, bool isCompleted, const QDate& today)
{
    // The same condition as the Overdue branch of taskDueTone(); keep them in step, or the spoken
    // label and the chip colour disagree.
    return due && !isCompleted && due->toLocalTime().date() < today;
}

DeadlineWording deadlineWording(const QDateTime& deadline, const QDateTime& now)
{
    const QDateTime local = deadline.toLocalTime();
    const QDate today = now.toLocalTime().date();
    // Local midnight stands for "no time of day", so a deadline at exactly 00:00 is treated as
    // lasting the whole day.
    const bool timed = local.time().hour() != 0 || local.time().minute() != 0;
    // A timed deadline expires at its instant, a date-only one when its day is over. At 19:00, one
    // set for 18:00 today is overdue although `days` is 0.
    const bool overdue = timed ? local < now : local.date() < today;
    const qint64 days = today.daysTo(local.date());
    const QString suffix = timed ? QStringLiteral(", ") + local.toString(QStringLiteral("HH:mm")) : QString();
    DeadlineWording wording;
    wording.urgent = overdue || days <= 1;
    // Overdue must be tested first, as it can coincide with day 0. After it `days` cannot be
    // negative, so the last branch covers 2 to 6: "Через 5 дней", without the time even if there
    // is one. From day 7 on the date is shown.
    if (overdue)
        wording.text = QStringLiteral("Просрочен");
    else if (days == 0)
        wording.text = QStringLiteral("Сегодня") + suffix;
    else if (days == 1)
        wording.text = QStringLiteral("Завтра") + suffix;
    else if (days > 6)
        wording.text = timed ? formatRussianDate(local.date(), QStringLiteral("d MMM")) + QLatin1Char(' ')
                + local.toString(QStringLiteral("HH:mm"))
                             : formatRussianDate(local.date(), QStringLiteral("d MMM"));
    else
        wording.text = QStringLiteral("Через ") + QString::number(days) + QLatin1Char(' ') + russianDayWord(days);
    return wording;
}

QString reminderChipText(const QDateTime& reminder, const QDate& today)
{
    const QDateTime local = reminder.toLocalTime();
    const QString time = local.toString(QStringLiteral("HH:mm"));
    // Midnight is not special here: a reminder at 00:00 today shows "00:00", whereas spokenDate()
    // drops such a time.
    if (local.date() == today)
        return time;
    return formatRussianDate(local.date(), QStringLiteral("d MMM")) + QStringLiteral(", ") + time;
}

QString spokenDate(const QDateTime& value)
{
    const QDateTime local = value.toLocalTime();
    const QString day = formatRussianDate(local.date(), QStringLiteral("d MMMM"));
    if (local.time().hour() == 0 && local.time().minute() == 0)
        return day;
    return day + QStringLiteral(", ") + local.toString(QStringLiteral("HH:mm"));
}

} // namespace korvane
