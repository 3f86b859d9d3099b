#pragma once

#include "features/notifications/domain/reminder_kind.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

// The text under an alert's title, or none for the kind's default. Days near
// `today` read "сегодня", "завтра", "вчера" (calendar days), others "5 янв.";
// a time of day follows as " в 09:30".
std::optional<QString> composeAlertBody(ReminderKind kind, const std::optional<QDateTime>& deadline,
                                        const std::optional<QDateTime>& dueDate,
                                        const QDate& today = QDate::currentDate());

} // namespace korvane
