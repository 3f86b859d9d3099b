#pragma once

#include "database/live_query.h"
#include "features/settings/domain/quick_add_action.h"
#include "features/settings/domain/app_settings.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// The per-device preferences: text values under text keys in the local `settings`
// table. Keeps no cache; every read goes to the table.
class SettingsRepository
{
public:
    explicit SettingsRepository(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    std::optional<QString> readValue(const QString& key) const;
    // The current value, then a new one after every change of the settings table.
    std::shared_ptr<LiveQuery<std::optional<QString>>> watchValue(const QString& key) const;
    // Insert or replace, stamping updated_at. Keys are 1 to 80 characters; a
    // breach throws InvalidDataError and the stored value stays.
    void writeValue(const QString& key, const QString& value) const;
    // Reads the value, lets `change` compute the new one and writes it, all in one
    // transaction, so a concurrent writer cannot slip in between.
    void modifyValue(const QString& key, const std::function<QString(const std::optional<QString>&)>& change) const;
    // The number of rows deleted (0 for a key that has no row).
    qint64 removeValue(const QString& key) const;

    AppSettings readSettings() const;
    std::shared_ptr<LiveQuery<AppSettings>> watchSettings() const;

    void setThemeMode(AppThemeMode mode) const;
    void setFirstDayOfWeek(int isoWeekday) const;
    void setDefaultPriority(TaskPriority priority) const;
    void setNotificationsEnabled(bool enabled) const;
    void setDeadlineLeadMinutes(int minutes) const;
    void setDailyDigestEnabled(bool enabled) const;
    void setDailyDigestMinutes(int minutesAfterMidnight) const;
    void setSyncPaused(bool paused) const;
    void setDefaultReminderMinutes(int minutesAfterMidnight) const;
    // The empty text stands for the inbox.
    void setDefaultQuickAddProjectId(const QString& projectId) const;
    void setDefaultShowCompleted(bool show) const;
    void setHideOthersTasks(bool hide) const;
    void setAutoArchiveEnabled(bool enabled) const;
    // Throws std::invalid_argument below one day and keeps the stored value.
    void setAutoArchiveDays(int days) const;
    void setAutoDeleteArchiveEnabled(bool enabled) const;
    // Throws std::invalid_argument below one day and keeps the stored value.
    void setAutoDeleteArchiveDays(int days) const;
    void setQuickAddActions(const QList<QuickAddAction>& actions) const;
    void setReportsResetAt(const QDateTime& at) const;

private:
    void writeBool(const QString& key, bool value) const;
    void writeInt(const QString& key, qint64 value) const;
    void writeDayCount(const QString& key, int days) const;

    KorvaneDatabase& m_db;
};

} // namespace korvane
