#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

class QWidget;

namespace korvane {

class ProviderScope;

// The sheet that spreads the open subtasks over a range of days.
void showSpreadByDaysSheet(QWidget* context, ProviderScope& scope, const std::optional<QDateTime>& deadline,
                           int openCount, const QString& taskId);

// The range the spread sheet starts with: today, and the deadline's day when it is
// not in the past, else a week after today.
std::pair<QDate, QDate> initialSpreadRange(const QDate& today, const std::optional<QDateTime>& deadline);
// "Подзадач: 3 · на 8 дн." or, skipping weekends, "… · по будням в промежутке 8 дн.".
QString spreadSummary(int openCount, const QDate& start, const QDate& end, bool skipWeekends);

} // namespace korvane
