#pragma once

#include <optional>

#include <QString>

namespace korvane {

// The channel to the home-screen widgets of the native host. The desktop has no
// such widgets, so nothing is sent over it there.
class WidgetBridge
{
public:
    static constexpr const char* kChannel = "app.korvane/widgets";

    virtual ~WidgetBridge() = default;

    QString channelName() const { return QString::fromLatin1(kChannel); }
    // The queue of actions the host kept while the app was not running, as JSON text;
    // none where the host has no widgets (this desktop).
    virtual std::optional<QString> drainPendingWidgetActions() { return std::nullopt; }
};

} // namespace korvane
