#pragma once

#include <QString>

namespace korvane {

class DeviceSettings;
class KorvaneDatabase;

// Habits that an older, single-file version kept on this device without recording
// whose they were: they sit parked in the signed-out file, which no account may take
// over. An account that signs in is asked whether they are its own; it imports them
// or leaves them (for another account of this device), and is not asked again after
// leaving them.
class LegacyHabitOffer
{
public:
    LegacyHabitOffer(QString legacyFile, DeviceSettings& device, KorvaneDatabase& account, QString userId);

    // How many parked habits to ask this account about; 0 when there is nothing to
    // ask: no such file or habits, a file that records an account (that account's
    // own migration takes them), or an account that chose to leave them.
    qint64 habitsToOffer() const;
    // Copies them into the account's file as its own, then removes them from the old
    // file. Throws when they cannot be read or written; they then stay where they were.
    void importHabits();
    // Leaves them where they are; this account is not asked again on this device.
    void leaveHabits();

private:
    QString leftKey() const;

    QString m_legacyFile;
    DeviceSettings& m_device;
    KorvaneDatabase& m_account;
    QString m_userId;
};

} // namespace korvane
