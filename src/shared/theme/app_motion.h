#pragma once

#include <QEasingCurve>
#include <QObject>

#include <optional>

namespace korvane {

// Reports changes of the reduced-motion request, so running animations can stop or
// start without rebuilding the screen.
class MotionNotifier : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void reducedChanged(bool reduced);
};

struct AppSheetAnimation
{
    int inMs = 0;
    QEasingCurve inCurve;
    int outMs = 0;
    QEasingCurve outCurve;
};

// The application's timings. When the desktop asks for animations to be switched off,
// every duration becomes zero.
class AppMotion
{
public:
    static constexpr int kSheetInMs = 250;
    static constexpr int kSheetOutMs = 200;
    static constexpr int kKeyboardInsetMs = 200;
    static constexpr int kFocusRingMs = 120;
    static constexpr int kEmptyStateEntranceMs = 220;
    static constexpr int kPlaceholderPulseMs = 1400;
    static constexpr int kSnackInMs = 250;
    static constexpr int kSnackOutMs = 200;

    static bool reduced();
    static int of(int durationMs);
    static AppSheetAnimation sheetAnimationStyle();

    // The desktop's own setting (false until it is known).
    static void setDesktopReduced(bool reduced);
    // Tests and the screenshot tool pin the value; none returns to the desktop's.
    static void setReducedOverride(std::optional<bool> reduced);
    static MotionNotifier* notifier();
};

} // namespace korvane
