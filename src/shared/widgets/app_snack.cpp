#include "shared/widgets/app_snack.h"

#include "shared/theme/app_motion.h"
#include "shared/widgets/snack_bar.h"
#include "shared/util/ui_timer_source.h"

#include <QPointer>
#include <QWidget>

namespace korvane {

namespace {

// Looked up among the window's children rather than remembered: a message that has
// left is deleted, and a remembered pointer would outlive it.
SnackBar* shownIn(QWidget* window)
{
    for (SnackBar* snack : window->findChildren<SnackBar*>(Qt::FindDirectChildrenOnly)) {
        if (!snack->isClosing())
            return snack;
    }
    return nullptr;
}

} // namespace

void AppSnack::show(QWidget* context, const QString& text, std::optional<SnackAction> action,
                    std::optional<qint64> durationMs)
{
    QWidget* window = context->window();
    // The newest message wins: the old one leaves at once, without its exit.
    for (SnackBar* old : window->findChildren<SnackBar*>(Qt::FindDirectChildrenOnly))
        old->removeNow();

    const qint64 duration = durationMs.value_or(kDefaultDurationMs);
    auto* snack = new SnackBar(window, text, action ? std::optional<QString>(action->label) : std::nullopt);
    if (action && action->onPressed)
        QObject::connect(snack, &SnackBar::actionTriggered, snack, action->onPressed);

    QPointer<SnackBar> guard(snack);
    auto closeIt = [guard] {
        if (guard)
            guard->close();
    };
    UiTimerSource& timers = UiTimerSource::current();
    // Without an action the message times out once it has been fully shown for the
    // duration; the close timer below caps that.
    if (!action && duration < kOneDayMs)
        snack->keepTimer(timers.startOneShot(int(AppMotion::of(AppMotion::kSnackInMs) + duration), closeIt));
    if (duration < kOneDayMs)
        snack->keepTimer(timers.startOneShot(int(duration + kCloseDelayMs), closeIt));
    snack->open();
}

void AppSnack::undo(QWidget* context, const QString& text, std::function<void()> onUndo)
{
    show(context, text, SnackAction {QStringLiteral("Отменить"), std::move(onUndo)}, kUndoDurationMs);
}

SnackBar* AppSnack::current(QWidget* context)
{
    return shownIn(context->window());
}

} // namespace korvane
