/*
 * Keeps each preference as a text row in the settings table and reads the rows back one by one or
 * gathered into an AppSettings record. The typed setters turn their value into text and pass it to
 * writeValue, directly or through the private write helpers. One-off reads and live queries run
 * the same select functions, so both interpret the rows alike. The text forms chosen here must
 * stay readable by AppSettings::fromValues, which uses a default for what it cannot parse.
 */
#include "features/settings/application/settings_repository.h"

#include "database/converters/date_time_millis_converter.h"
#include "database/korvane_database.h"
#include "features/settings/domain/settings_keys.h"

#include <stdexcept>

namespace korvane {

namespace {

// The table whose changes make the live queries below run again.
const QString kSettingsTable = QStringLiteral("settings");
const QString kByKey = QStringLiteral("WHERE key = ?");

// Keeps a missing row (nullopt) apart from a row whose text is empty.
std::optional<QString> selectValue(KorvaneDatabase& db, const QString& key)
{
    const std::optional<SettingEntry> row = db.selectOne(db.settings(), kByKey, {key});
    if (!row)
        return std::nullopt;
    return row->value;
}

// One select fetches the whole table. Rows under keys that AppSettings does not know are ignored
// by fromValues, and an empty table gives the defaults.
AppSettings selectSettings(KorvaneDatabase& db)
{
    QHash<QString, QString> values;
    for (const SettingEntry& row : db.select(db.settings()))
        values.insert(row.key, row.value);
    return AppSettings::fromValues(values);
}

void upsertValue(KorvaneDatabase& db, const QString& key, const QString& value)
{
    SettingsCompanion row = SettingsCompanion::insert(key, value);
    // Present, so that a second write of the key replaces the time as well.
    row.updatedAt = QDateTime::fromMSecsSinceEpoch(nowMillis());
    db.insertOnConflictUpdate(db.settings(), row);
}

} // namespace

std::optional<QString> SettingsRepository::readValue(const QString& key) const
{
    return selectValue(m_db, key);
}

std::shared_ptr<LiveQuery<std::optional<QString>>> SettingsRepository::watchValue(const QString& key) const
{
    // The query captures the database rather than this repository, so it keeps working after the
    // repository object is gone; the database has to outlive it.
    KorvaneDatabase* db = &m_db;
    return m_db.watch<std::optional<QString>>({kSettingsTable}, [db, key] { return selectValue(*db, key); });
}

void SettingsRepository::writeValue(const QString& key, const QString& value) const
{
    upsertValue(m_db, key, value);
}

void SettingsRepository::modifyValue(const QString& key,
                                     const std::function<QString(const std::optional<QString>&)>& change) const
{
    // The read, the callback and the write run in that order inside the transaction. If the
    // callback throws, the write is not reached.
    m_db.transaction([&] { upsertValue(m_db, key, change(selectValue(m_db, key))); });
}

qint64 SettingsRepository::removeValue(const QString& key) const
{
    // A bare condition, without the WHERE that selectOne is given in kByKey.
    return m_db.deleteWhere(m_db.settings(), QStringLiteral("key = ?"), {key});
}

AppSettings SettingsRepository::readSettings() const
{
    return selectSettings(m_db);
}

std::shared_ptr<LiveQuery<AppSettings>> SettingsRepository::watchSettings() const
{
    KorvaneDatabase* db = &m_db;
    return m_db.watch<AppSettings>({kSettingsTable}, [db] { return selectSettings(*db); });
}

void SettingsRepository::setThemeMode(AppThemeMode mode) const
{
    writeValue(kThemeModeKey, appThemeModeName(mode));
}

void SettingsRepository::setFirstDayOfWeek(int isoWeekday) const
{
    // The caller keeps this within 1 to 7: the number is stored as given, and reading checks only
    // that it fits an int.
    writeInt(kFirstDayOfWeekKey, isoWeekday);
}

void SettingsRepository::setDefaultPriority(TaskPriority priority) const
{
    writeInt(kDefaultPriorityKey, taskPriorityValue(priority));
}

void SettingsRepository::setNotificationsEnabled(bool enabled) const
{
    writeBool(kNotificationsEnabledKey, enabled);
}

void SettingsRepository::setDeadlineLeadMinutes(int minutes) const
{
    writeInt(kDeadlineLeadMinutesKey, minutes);
}

void SettingsRepository::setDailyDigestEnabled(bool enabled) const
{
    writeBool(kDailyDigestEnabledKey, enabled);
}

void SettingsRepository::setDailyDigestMinutes(int minutesAfterMidnight) const
{
    writeInt(kDailyDigestMinutesKey, minutesAfterMidnight);
}

void SettingsRepository::setSyncPaused(bool paused) const
{
    writeBool(kSyncPausedKey, paused);
}

void SettingsRepository::setDefaultReminderMinutes(int minutesAfterMidnight) const
{
    writeInt(kDefaultReminderMinutesKey, minutesAfterMidnight);
}

void SettingsRepository::setDefaultQuickAddProjectId(const QString& projectId) const
{
    // The row stays even for the inbox; readNonEmptyText turns its empty text back into no
    // project.
    writeValue(kDefaultQuickAddProjectIdKey, projectId);
}

void SettingsRepository::setDefaultShowCompleted(bool show) const
{
    writeBool(kDefaultShowCompletedKey, show);
}

void SettingsRepository::setHideOthersTasks(bool hide) const
{
    writeBool(kHideOthersTasksKey, hide);
}

void SettingsRepository::setAutoArchiveEnabled(bool enabled) const
{
    writeBool(kAutoArchiveEnabledKey, enabled);
}

void SettingsRepository::setAutoArchiveDays(int days) const
{
    writeDayCount(kAutoArchiveDaysKey, days);
}

void SettingsRepository::setAutoDeleteArchiveEnabled(bool enabled) const
{
    writeBool(kAutoDeleteArchiveEnabledKey, enabled);
}

void SettingsRepository::setAutoDeleteArchiveDays(int days) const
{
    writeDayCount(kAutoDeleteArchiveDaysKey, days);
}

void SettingsRepository::setQuickAddActions(const QList<QuickAddAction>& actions) const
{
    writeValue(kQuickAddActionsKey, encodeQuickAddActions(actions));
}

void SettingsRepository::setReportsResetAt(const QDateTime& at) const
{
    // Milliseconds since the epoch exceed 32 bits for present-day dates, which is why writeInt
    // takes a qint64.
    writeInt(kReportsResetAtKey, at.toMSecsSinceEpoch());
}

void SettingsRepository::writeBool(const QString& key, bool value) const
{
    // readBool accepts these two texts, and also "true" and "false".
    writeValue(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsRepository::writeInt(const QString& key, qint64 value) const
{
    writeValue(key, QString::number(value));
}

// A count of 1 is written, while 0 or -5 throws before writeValue is reached. Rows written by
// other routes are held to the same minimum by readDayCount.
void SettingsRepository::writeDayCount(const QString& key, int days) const
{
    // Zero or fewer days would archive or delete every finished task on the next pass.
    if (days < kMinAutoArchiveDays)
        throw std::invalid_argument("auto-archive day counts must be at least one day");
    writeInt(key, days);
}

} // namespace korvane
