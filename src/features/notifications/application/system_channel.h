#pragma once

namespace korvane {

class MethodChannel;

// The process-wide "app.korvane/system" channel: notification and battery settings
// the platform owns. Start-up plugs in the desktop's host.
MethodChannel& systemChannel();

} // namespace korvane
