#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace korvane {

// How a task's dates read on its row. Every day comparison is by local calendar
// day, so a task at 23:59 today is still "Сегодня" and a DST change moves nothing.

// "день", "дня" or "дней" after the number n.
QString russianDayWord(qint64 n);
// "задача", "задачи" or "задач" after the number n.
QString russianTaskNoun(qint64 n);

// "Сегодня", "Завтра", "Вчера", else "d MMM" ("E, d MMM" with the weekday).
QString taskRelativeDateLabel(const QDateTime& date, const QDate& today, bool includeWeekdayForOther = false);

// The tone a due date is painted in.
enum class DueTone
{
    Overdue,  // warning
    Today,    // success
    Neutral,  // muted
};
DueTone taskDueTone(const QDateTime& due, bool isCompleted, const QDate& today);

// True when the task is open and its due day is before today.
bool isTaskOverdue(const std::optional<QDateTime>& due, bool isCompleted, const QDate& today);

struct DeadlineWording
{
    QString text;
    bool urgent = false; // overdue or due within a day: danger, else warning
    bool operator==(const DeadlineWording&) const = default;
};
// "Просрочен", "Сегодня, 18:00", "Завтра", "Через 3 дня", "12 мар." ...
DeadlineWording deadlineWording(const QDateTime& deadline, const QDateTime& now);

// "HH:mm" for a reminder today, else "d MMM, HH:mm".
QString reminderChipText(const QDateTime& reminder, const QDate& today);

// "d MMMM" or "d MMMM, HH:mm" for the spoken label of a row.
QString spokenDate(const QDateTime& value);

// Russian date patterns, with the stand-alone month for "LLLL y" titles.
QString formatRussianDate(const QDate& date, const QString& pattern);
// "Март 2026": the stand-alone month name with a capital, then the year.
QString monthTitle(const QDate& month);

} // namespace korvane
