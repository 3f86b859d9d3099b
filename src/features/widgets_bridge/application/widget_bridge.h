#pragma once

#include <QString>

namespace korvane {

// The channel to the home-screen widgets of the native host. The desktop has no
// such widgets, so nothing is sent over it there.
class WidgetBridge
{
public:
    static constexpr const char* kChannel = "app.korvane/widgets";

    QString channelName() const { return QString::fromLatin1(kChannel); }
};

} // namespace korvane
