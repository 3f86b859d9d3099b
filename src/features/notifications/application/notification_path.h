#pragma once

namespace korvane {

// Which way a notification reached the person, or that nothing could show it.
enum class NotificationPath
{
    Desktop,     // the desktop's notification server
    TrayBalloon, // a balloon of the app's tray icon
    Nowhere,     // only written to the log
};

} // namespace korvane
