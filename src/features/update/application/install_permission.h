#pragma once

#include <QString>

#include <optional>

namespace korvane {

// The installer side of platforms that need a permission to install packages. The
// desktop has none: installing is always allowed and nothing is cached.
class InstallPermission
{
public:
    static bool canInstall() { return true; }
    static void openSettings() {}
    static void clearCache() {}
    static std::optional<QString> cachedApk(const QString& /*version*/) { return std::nullopt; }
};

} // namespace korvane
