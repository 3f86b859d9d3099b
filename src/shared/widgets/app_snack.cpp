#include "shared/widgets/app_snack.h"

#include "shared/theme/app_motion.h"
#include "shared/widgets/snack_bar.h"
#include "shared/util/ui_timer_source.h"

#include <QPointer>
#include <QWidget>

namespace korvane {

namespace {

const char* const kCurrentSnackProperty = "korvaneCurrentSnack";

SnackBar* shownIn(QWidget* window)
{
    auto* snack = window->property(kCurrentSnackProperty).value<QObject*>();
    return qobject_cast<SnackBar*>(snack);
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
    window->setProperty(kCurrentSnackProperty, QVariant::fromValue<QObject*>(snack));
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
    SnackBar* snack = shownIn(context->window());
    return snack && !snack->isClosing() ? snack : nullptr;
}

} // namespace korvane
