#pragma once

#include "features/settings/domain/quick_add_action.h"
#include "shared/util/app_theme_mode.h"
#include "features/tasks/domain/task_priority.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// The user's per-device preferences. A default-constructed record holds every
// default; screens show it while the stored settings are still loading.
struct AppSettings
{
    int firstDayOfWeek = 1; // ISO weekday: 1 Monday … 7 Sunday
    TaskPriority defaultPriority = TaskPriority::P4;
    AppThemeMode themeMode = AppThemeMode::System;
    bool notificationsEnabled = true;
    int deadlineLeadMinutes = 1440; // 0 or less: no early deadline alert
    bool dailyDigestEnabled = false;
    int dailyDigestMinutes = 480; // after local midnight
    std::optional<QDateTime> reportsResetAt;
    bool autoArchiveEnabled = true;
    int autoArchiveDays = 30; // at least 1
    bool autoDeleteArchiveEnabled = false;
    int autoDeleteArchiveDays = 90; // at least 1
    bool syncPaused = false;
    int defaultReminderMinutes = 540; // after local midnight
    std::optional<QString> defaultQuickAddProjectId; // none: the inbox
    bool defaultShowCompleted = false;
    bool hideOthersTasks = false;
    QList<QuickAddAction> quickAddActions = allQuickAddActions();

    bool operator==(const AppSettings&) const = default;

    // Builds the record from the stored key → value texts. Never fails: a missing
    // or unreadable value gives that field's default, field by field.
    static AppSettings fromValues(const QHash<QString, QString>& values);
};

// The smallest day count of auto-archive and auto-delete: a day count of zero or
// less would archive (or delete) every finished task at once.
constexpr int kMinAutoArchiveDays = 1;

} // namespace korvane
