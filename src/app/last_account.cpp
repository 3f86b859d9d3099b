/*
 * Keeps one account id in the device settings, where a missing key means no account.
 */
#include "app/last_account.h"

#include "database/device_settings.h"
#include "shared/util/best_effort.h"

namespace korvane {

std::optional<QString> LastAccount::read(const DeviceSettings& device)
{
    // Flattens two optionals: a failed read and an absent key both come back as nullopt.
    return tryBestEffortSync([&] { return device.readValue(QString::fromLatin1(kDeviceKey)); }).value_or(std::nullopt);
}

void LastAccount::remember(DeviceSettings& device, const std::optional<QString>& accountId)
{
    // Two empty values also match.
    if (read(device) == accountId)
        return;
    tryBestEffortSync([&] {
        if (accountId)
            device.writeValue(QString::fromLatin1(kDeviceKey), *accountId);
        else
            device.removeValue(QString::fromLatin1(kDeviceKey));
    });
}

} // namespace korvane
