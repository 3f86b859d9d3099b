/*
 * Words the statistics' dates and counts in Russian, taking today from the caller rather than from
 * the clock.
 */
#include "features/reports/presentation/stats_texts.h"

#include "shared/util/russian_locale.h"
#include "shared/util/russian_plural.h"

#include <QLocale>

namespace korvane {

namespace {

QString shortDate(const QDate& day)
{
    return russianLocale().toString(day, QStringLiteral("d MMM"));
}

} // namespace

// Gives only the words; the caller writes the number before them.
QString streakWords(int streak)
{
    return russianPlural(streak, QStringLiteral("день подряд"), QStringLiteral("дня подряд"), QStringLiteral("дней подряд"));
}

QString overdueMeta(const std::optional<QDateTime>& due, const QDate& today)
{
    if (!due)
        return QStringLiteral("без даты");
    // Calendar days, whatever the hour: due at 23:00 yesterday gives 1. Due today or later gives 0
    // or less, and no suffix.
    const qint64 days = due->date().daysTo(today);
    QString suffix;
    if (days == 1)
        suffix = QStringLiteral(", вчера");
    else if (days > 1)
        suffix = QStringLiteral(", ") + QString::number(days) + QStringLiteral(" ")
            + russianPlural(days, QStringLiteral("день"), QStringLiteral("дня"), QStringLiteral("дней")) + QStringLiteral(" назад");
    return QStringLiteral("срок ") + shortDate(due->date()) + suffix;
}

QString completedMeta(const QDateTime& completedAt, bool alwaysTime, const QDate& today)
{
    // The time of another day is shown only when alwaysTime asks for it, and then without its
    // date.
    return alwaysTime || completedAt.date() == today
        ? QStringLiteral("выполнено в ") + completedAt.toString(QStringLiteral("HH:mm"))
        : QStringLiteral("выполнено ") + shortDate(completedAt.date());
}

} // namespace korvane
