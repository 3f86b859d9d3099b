#pragma once

namespace korvane {

class MethodChannel;

// Whether the platform's battery saving may hold back the app's alerts. Both
// calls are best effort: a platform that cannot answer is taken as leaving the
// app alone, so no warning shows where nothing can be done about it.
class BatteryOptimization
{
public:
    // True when battery saving leaves the app alone, or when nobody answers.
    static bool isIgnored();
    static bool isIgnored(const MethodChannel& channel);
    // Asks the platform to exempt the app; never fails.
    static void requestIgnore();
    static void requestIgnore(const MethodChannel& channel);
};

} // namespace korvane
