/*
 * Gives each stored setting one shared spelling of its name, so that code writing a value and code
 * reading it use the same text. The strings are part of the stored data: if one changes, a value
 * saved under the old name is no longer found, while the C++ names can change freely. The strings
 * must also stay distinct, or two settings would share one value. Being inline, each constant is a
 * single object for the whole program, however many files include this header.
 */
#pragma once

#include <QString>

namespace korvane {

// The keys of the preferences record in the local settings table.
inline const QString kFirstDayOfWeekKey = QStringLiteral("first_day_of_week");
inline const QString kDefaultPriorityKey = QStringLiteral("default_priority");
inline const QString kThemeModeKey = QStringLiteral("theme_mode");
inline const QString kNotificationsEnabledKey = QStringLiteral("notifications_enabled");
inline const QString kDeadlineLeadMinutesKey = QStringLiteral("deadline_lead_minutes");
inline const QString kDailyDigestEnabledKey = QStringLiteral("daily_digest_enabled");
inline const QString kDailyDigestMinutesKey = QStringLiteral("daily_digest_minutes");
inline const QString kReportsResetAtKey = QStringLiteral("reports_reset_at");
inline const QString kAutoArchiveEnabledKey = QStringLiteral("auto_archive_enabled");
inline const QString kAutoArchiveDaysKey = QStringLiteral("auto_archive_days");
inline const QString kAutoDeleteArchiveEnabledKey = QStringLiteral("auto_delete_archive_enabled");
inline const QString kAutoDeleteArchiveDaysKey = QStringLiteral("auto_delete_archive_days");
inline const QString kSyncPausedKey = QStringLiteral("sync_paused");
inline const QString kDefaultReminderMinutesKey = QStringLiteral("default_reminder_minutes");
inline const QString kDefaultQuickAddProjectIdKey = QStringLiteral("default_quick_add_project_id");
inline const QString kDefaultShowCompletedKey = QStringLiteral("default_show_completed");
inline const QString kHideOthersTasksKey = QStringLiteral("hide_others_tasks");
inline const QString kQuickAddActionsKey = QStringLiteral("quick_add_actions");

// The keyboard-shortcut overrides (JSON).
inline const QString kShortcutBindingsKey = QStringLiteral("shortcut_bindings");

} // namespace korvane
