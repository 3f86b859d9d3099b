#pragma once

#include "features/reports/application/productivity_stats.h"

#include <QDate>

class QWidget;

namespace korvane {

class ProviderScope;

// The sheets the statistics' numbers open: the tasks behind each number, every one
// opening its task on a tap.
void showCompletedTodayDetails(QWidget* context, ProviderScope& scope, const ProductivityStats& stats);
void showCompletedThisWeekDetails(QWidget* context, ProviderScope& scope, const ProductivityStats& stats);
void showCompletedOnDayDetails(QWidget* context, ProviderScope& scope, const ProductivityStats& stats, const QDate& day);
// With "Перенести всё на сегодня" while there are any, which can be undone.
void showOverdueDetails(QWidget* context, ProviderScope& scope, const ProductivityStats& stats);

} // namespace korvane
