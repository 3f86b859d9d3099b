#include "features/mentions/domain/inbox_time_label.h"

#include "shared/util/russian_locale.h"

#include <QLocale>

namespace korvane {

namespace {

QString format(const QDateTime& at, const QString& pattern)
{
    return russianLocale().toString(at, pattern);
}

} // namespace

QString mentionTimeLabel(const QDateTime& createdAt, const QDateTime& now)
{
    const QDateTime local = createdAt.toLocalTime();
    const QDate today = now.toLocalTime().date();
    if (local.date() == today)
        return format(local, QStringLiteral("HH:mm"));
    if (local.date().year() == today.year())
        return format(local, QStringLiteral("d MMM, HH:mm"));
    return format(local, QStringLiteral("d MMM yyyy"));
}

QString notificationTimeLabel(const QDateTime& createdAt, const QDateTime& now)
{
    const QDateTime local = createdAt.toLocalTime();
    const QDate today = now.toLocalTime().date();
    if (local.date() == today)
        return format(local, QStringLiteral("HH:mm"));
    if (local.date().year() == today.year())
        return format(local, QStringLiteral("d MMM"));
    return format(local, QStringLiteral("d MMM yyyy"));
}

} // namespace korvane
