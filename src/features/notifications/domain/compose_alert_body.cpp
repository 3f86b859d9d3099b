/*
 * Words the line under an alert's title. composeAlertBody chooses the date and lead-in that suit
 * the kind, and dayText renders that date relative to today, with the time when there is one.
 */
#include "features/notifications/domain/compose_alert_body.h"

#include "shared/util/due_time.h"
#include "shared/util/russian_locale.h"

#include <QLocale>

namespace korvane {

namespace {

QString dayText(const QDateTime& value, const QDate& today)
{
    // Convert before taking the date: 22:30 UTC on 4 January is already the 5th at UTC+3, and the
    // day word must follow the local calendar.
    const QDateTime local = value.toLocalTime();
    QString text;
    switch (today.daysTo(local.date())) {
    case 0:
        text = QStringLiteral("сегодня");
        break;
    case 1:
        text = QStringLiteral("завтра");
        break;
    case -1:
        text = QStringLiteral("вчера");
        break;
    default:
        text = russianLocale().toString(local.date(), QStringLiteral("d MMM"));
    }
    if (hasDueTime(local))
        text += QStringLiteral(" в ") + local.toString(QStringLiteral("HH:mm"));
    return text;
}

} // namespace

std::optional<QString> composeAlertBody(ReminderKind kind, const std::optional<QDateTime>& deadline,
                                        const std::optional<QDateTime>& dueDate, const QDate& today)
{
    const bool timedDue = dueDate && hasDueTime(*dueDate);
    switch (kind) {
    case ReminderKind::Reminder:
        // The deadline wins when both dates are given; the due date is used just when it has a
        // time of day.
        if (deadline)
            return QStringLiteral("Дедлайн ") + dayText(*deadline, today);
        if (timedDue)
            return QStringLiteral("Срок ") + dayText(*dueDate, today);
        return std::nullopt;
    case ReminderKind::Deadline:
        if (deadline)
            return QStringLiteral("Дедлайн ") + dayText(*deadline, today);
        return std::nullopt;
    case ReminderKind::DeadlineLead:
        if (deadline)
            return QStringLiteral("Скоро дедлайн - ") + dayText(*deadline, today);
        return std::nullopt;
    case ReminderKind::Due:
        break;
    }
    // Reached by Due, which leaves the switch above.
    if (timedDue)
        return QStringLiteral("Запланировано на ") + dayText(*dueDate, today);
    return std::nullopt;
}

} // namespace korvane
