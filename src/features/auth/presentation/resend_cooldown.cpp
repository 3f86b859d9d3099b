/*
 * Counts down the wait before a code may be sent again, using a chain of one-shot timers. start()
 * fills the counter and each tick schedules the next until zero; changed() tells listeners to read
 * it again.
 */
#include "features/auth/presentation/resend_cooldown.h"

#include "shared/util/ui_timer_source.h"

namespace korvane {

ResendCooldown::ResendCooldown(QObject* parent)
    : QObject(parent)
{
}

ResendCooldown::~ResendCooldown() = default;

void ResendCooldown::start()
{
    m_seconds = kSeconds;
    scheduleTick();
    Q_EMIT changed();
}

void ResendCooldown::stop()
{
    m_timer.reset();
    if (m_seconds == 0)
        return;
    m_seconds = 0;
    Q_EMIT changed();
}

void ResendCooldown::scheduleTick()
{
    // Replacing m_timer destroys a timer still pending, so restarting midway never leaves two
    // chains counting.
    m_timer = UiTimerSource::current().startOneShot(1000, [this] { onTick(); });
}

void ResendCooldown::onTick()
{
    // The timer that called us goes later: deleting it inside its own timeout is unsafe.
    if (QObject* fired = m_timer.release())
        fired->deleteLater();
    // From 1 the count goes to 0 and no further tick is scheduled.
    if (m_seconds > 1) {
        --m_seconds;
        scheduleTick();
    } else {
        m_seconds = 0;
    }
    Q_EMIT changed();
}

QString ResendCooldown::buttonLabel(int seconds, bool resending)
{
    if (seconds > 0)
        return QStringLiteral("Отправить код повторно (%1 с)").arg(seconds);
    return resending ? QStringLiteral("Отправка…") : QStringLiteral("Отправить код повторно");
}

} // namespace korvane
