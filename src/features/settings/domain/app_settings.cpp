/*
 * Turns the stored key and value texts into a typed AppSettings record. Each field goes through a
 * small reader that looks up its key, parses the text and falls back on its own, so one bad row
 * does not disturb the other fields. Fallbacks mostly come from a default-constructed record,
 * which keeps the member initialisers as the place to change them. Nothing is written back, so an
 * unreadable text stays in the table.
 */
#include "features/settings/domain/app_settings.h"

#include "database/converters/date_time_millis_converter.h"
#include "features/settings/domain/settings_keys.h"
#include "shared/util/parse_decimal_integer.h"

#include <QDebug>

#include <limits>

namespace korvane {

namespace {

using StoredValues = QHash<QString, QString>;

std::optional<QString> storedValue(const StoredValues& values, const QString& key)
{
    // constFind leaves the hash as it is and tells a missing key from an empty text.
    const auto found = values.constFind(key);
    if (found == values.cend())
        return std::nullopt;
    return *found;
}

int readInt(const StoredValues& values, const QString& key, int fallback)
{
    const std::optional<QString> text = storedValue(values, key);
    if (!text)
        return fallback;
    const std::optional<qint64> number = parseDecimalInteger(*text);
    // The range is checked before narrowing: 2147483648 parses as a qint64 but does not fit an
    // int, so it gives the fallback instead of a wrapped number.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return fallback;
    return int(*number);
}

int readDayCount(const StoredValues& values, const QString& key, int fallback)
{
    const int days = readInt(values, key, fallback);
    // Missing or unparsable text has already become the fallback, so the warning is meant for
    // numbers such as 0 or -3. The fallback itself must be at least one; the callers pass 30 and
    // 90.
    if (days < kMinAutoArchiveDays) {
        qWarning() << "ignoring stored day count below one for" << key << "- using" << fallback;
        return fallback;
    }
    return days;
}

// Exact and case-sensitive: "TRUE", "yes" or "" keep the default.
bool readBool(const StoredValues& values, const QString& key, bool fallback)
{
    const std::optional<QString> text = storedValue(values, key);
    // An empty optional equals neither text, so a missing row drops through to the fallback.
    if (text == QLatin1String("1") || text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("0") || text == QLatin1String("false"))
        return false;
    return fallback;
}

AppThemeMode readThemeMode(const StoredValues& values)
{
    const std::optional<QString> text = storedValue(values, kThemeModeKey);
    if (!text)
        return AppThemeMode::System;
    // This fallback is spelled out rather than taken from the defaults record, so it has to be
    // kept equal to the initialiser of AppSettings::themeMode.
    return appThemeModeFromName(*text).value_or(AppThemeMode::System);
}

// A number too far from the epoch to be an instant counts as unreadable too.
std::optional<QDateTime> readMillis(const StoredValues& values, const QString& key)
{
    const std::optional<QString> text = storedValue(values, key);
    if (!text)
        return std::nullopt;
    const std::optional<qint64> millis = parseDecimalInteger(*text);
    // Both ends are checked because instants before 1970 are negative and still valid.
    if (!millis || *millis > DateTimeMillisConverter::kMaxMillis || *millis < -DateTimeMillisConverter::kMaxMillis)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*millis);
}

std::optional<QString> readNonEmptyText(const StoredValues& values, const QString& key)
{
    std::optional<QString> text = storedValue(values, key);
    // An empty text is how the settings repository stores the choice of the inbox.
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

AppSettings AppSettings::fromValues(const QHash<QString, QString>& values)
{
    const AppSettings defaults;
    AppSettings settings;
    settings.firstDayOfWeek = readInt(values, kFirstDayOfWeekKey, defaults.firstDayOfWeek);
    // The default makes a round trip through its number, so stored and default priorities take the
    // same conversion.
    settings.defaultPriority = taskPriorityFromValue(readInt(values, kDefaultPriorityKey, taskPriorityValue(defaults.defaultPriority)));
    settings.themeMode = readThemeMode(values);
    settings.notificationsEnabled = readBool(values, kNotificationsEnabledKey, defaults.notificationsEnabled);
    settings.deadlineLeadMinutes = readInt(values, kDeadlineLeadMinutesKey, defaults.deadlineLeadMinutes);
    settings.dailyDigestEnabled = readBool(values, kDailyDigestEnabledKey, defaults.dailyDigestEnabled);
    settings.dailyDigestMinutes = readInt(values, kDailyDigestMinutesKey, defaults.dailyDigestMinutes);
    // This field has no default instant; without a readable value it stays empty.
    settings.reportsResetAt = readMillis(values, kReportsResetAtKey);
    settings.autoArchiveEnabled = readBool(values, kAutoArchiveEnabledKey, defaults.autoArchiveEnabled);
    settings.autoArchiveDays = readDayCount(values, kAutoArchiveDaysKey, defaults.autoArchiveDays);
    settings.autoDeleteArchiveEnabled = readBool(values, kAutoDeleteArchiveEnabledKey, defaults.autoDeleteArchiveEnabled);
    settings.autoDeleteArchiveDays = readDayCount(values, kAutoDeleteArchiveDaysKey, defaults.autoDeleteArchiveDays);
    settings.syncPaused = readBool(values, kSyncPausedKey, defaults.syncPaused);
    settings.defaultReminderMinutes = readInt(values, kDefaultReminderMinutesKey, defaults.defaultReminderMinutes);
    settings.defaultQuickAddProjectId = readNonEmptyText(values, kDefaultQuickAddProjectIdKey);
    settings.defaultShowCompleted = readBool(values, kDefaultShowCompletedKey, defaults.defaultShowCompleted);
    settings.hideOthersTasks = readBool(values, kHideOthersTasksKey, defaults.hideOthersTasks);
    // The optional is passed on whole, so the decoder can tell a missing row from an empty text.
    settings.quickAddActions = decodeQuickAddActions(storedValue(values, kQuickAddActionsKey));
    return settings;
}

} // namespace korvane
