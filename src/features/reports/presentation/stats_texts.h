#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

// Russian texts of the statistics that depend on counts and dates.
QString streakWords(int streak);
// "срок 5 мар., 2 дня назад"; "без даты" without a date.
QString overdueMeta(const std::optional<QDateTime>& due, const QDate& today);
// "выполнено в 14:05" for today (or always, with `alwaysTime`), else "выполнено 5 мар.".
QString completedMeta(const QDateTime& completedAt, bool alwaysTime, const QDate& today);

} // namespace korvane
