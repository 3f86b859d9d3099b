/*
 * Decides whether animations run and for how long, from one process-wide state: an override wins
 * when set, otherwise the desktop's setting counts. Both setters go through setAndNotify, which
 * signals only when the resulting answer changes.
 */
#include "shared/theme/app_motion.h"

#include <functional>

namespace korvane {

namespace {

struct MotionState
{
    bool desktopReduced = false;
    std::optional<bool> override;
};

MotionState& state()
{
    static MotionState motion;
    return motion;
}

// With the override at true, a desktop change from false to true gives true before and after, so
// no signal is sent.
void setAndNotify(const std::function<void()>& change)
{
    const bool before = AppMotion::reduced();
    change();
    const bool after = AppMotion::reduced();
    if (before != after)
        Q_EMIT AppMotion::notifier()->reducedChanged(after);
}

} // namespace

bool AppMotion::reduced()
{
    return state().override.value_or(state().desktopReduced);
}

int AppMotion::of(int durationMs)
{
    return reduced() ? 0 : durationMs;
}

AppSheetAnimation AppMotion::sheetAnimationStyle()
{
    if (reduced())
        return {0, QEasingCurve::Linear, 0, QEasingCurve::Linear};
    return {kSheetInMs, QEasingCurve::OutCubic, kSheetOutMs, QEasingCurve::InCubic};
}

void AppMotion::setDesktopReduced(bool reduced)
{
    setAndNotify([reduced] { state().desktopReduced = reduced; });
}

void AppMotion::setReducedOverride(std::optional<bool> reduced)
{
    setAndNotify([reduced] { state().override = reduced; });
}

MotionNotifier* AppMotion::notifier()
{
    // Never deleted, so the pointer stays valid until the process ends.
    static MotionNotifier* instance = new MotionNotifier;
    return instance;
}

} // namespace korvane
