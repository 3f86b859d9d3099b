#pragma once

#include <QString>

namespace korvane {

class DeviceSettings;
class KorvaneDatabase;

// A registration made on this device waits, in the device's settings, for its own
// account's window: only that account gets the demo data, even after a restart or
// when another account signs in first.
class PendingRegistration
{
public:
    static inline const QString kEmailKey = QStringLiteral("onboarding_pending_email");

    explicit PendingRegistration(DeviceSettings& device)
        : m_device(device)
    {
    }

    void remember(const QString& email);
    // In the window of the account signed in as `email`: hands the wait over to the
    // account's own settings (where the seeder looks) when the registration was its.
    // True when it did.
    bool handOver(const QString& email, KorvaneDatabase& accountDatabase);

private:
    DeviceSettings& m_device;
};

} // namespace korvane
