/*
 * Offers habits parked in an old local file to the signed-in account and carries out the answer.
 * habitsToOffer screens the file read-only; importHabits reopens it for writing and checks the
 * claim again, while leaveHabits stores a mark that silences later offers. The device settings and
 * the account database are held by reference and must outlive the object.
 */
#include "features/habits/application/legacy_habit_offer.h"

#include "database/daos/legacy_habit_backup.h"
#include "database/device_settings.h"
#include "database/korvane_database.h"
#include "database/sqlite/connection.h"
#include "features/habits/application/copy_legacy_habits.h"

#include <QFileInfo>

namespace korvane {

LegacyHabitOffer::LegacyHabitOffer(QString legacyFile, DeviceSettings& device, KorvaneDatabase& account, QString userId)
    : m_legacyFile(std::move(legacyFile))
    , m_device(device)
    , m_account(account)
    , m_userId(std::move(userId))
{
}

QString LegacyHabitOffer::leftKey() const
{
    return QStringLiteral("legacy_habits_left:") + m_userId;
}

qint64 LegacyHabitOffer::habitsToOffer() const
{
    if (m_userId.isEmpty() || !QFileInfo::exists(m_legacyFile) || m_device.readValue(leftKey()))
        return 0;
    Connection connection(m_legacyFile, Connection::OpenMode::ReadOnly);
    LegacyHabitBackup backup(connection);
    if (backup.fileAccountId())
        return 0;
    return backup.habitCount();
}

void LegacyHabitOffer::importHabits()
{
    Connection connection(m_legacyFile, Connection::OpenMode::ReadWrite);
    LegacyHabitBackup backup(connection);
    // Claimed meanwhile (by this account's own migration or another window): nothing to do.
    if (backup.fileAccountId() || !backup.hasHabits())
        return;
    // The drop follows the copy, so a copy that throws leaves the old file's habits in place.
    copyLegacyHabits(backup, m_account, m_userId);
    backup.drop();
}

void LegacyHabitOffer::leaveHabits()
{
    m_device.writeValue(leftKey(), QStringLiteral("1"));
}

} // namespace korvane
