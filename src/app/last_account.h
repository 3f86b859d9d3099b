#pragma once

#include <QString>

#include <optional>

namespace korvane {

class DeviceSettings;

// The account whose window this device opened last, kept with the device settings:
// the next start opens that account's file while the stored session is still being
// read from the credential store. Forgotten when a signed-out window opens.
class LastAccount
{
public:
    static std::optional<QString> read(const DeviceSettings& device);
    // Writes only a change; best effort (a failure is logged).
    static void remember(DeviceSettings& device, const std::optional<QString>& accountId);

private:
    static constexpr const char* kDeviceKey = "last_opened_account";
};

} // namespace korvane
