/*
 * Keeps a table of running effects, each with a start time and a duration, and works out their
 * current values from the clock when asked. Starting an effect adds an entry and wakes a 16 ms
 * timer; each tick drops the entries that have run out and then announces the rows to repaint. The
 * progress getters return nullopt once an entry is gone, so a caller falls back to its resting
 * value.
 */
#include "features/tasks/presentation/task_row_animations.h"

#include "shared/theme/app_motion.h"

#include <QEasingCurve>
#include <QTimer>

#include <cmath>

namespace korvane {

namespace {

int durationOf(TaskRowAnimations::Kind kind)
{
    switch (kind) {
    case TaskRowAnimations::Kind::Check:
        return TaskRowAnimations::kCheckMs;
    case TaskRowAnimations::Kind::FadeOut:
        return TaskRowAnimations::kFadeOutMs;
    case TaskRowAnimations::Kind::SpringBack:
        return TaskRowAnimations::kSpringBackMs;
    case TaskRowAnimations::Kind::Dim:
        return TaskRowAnimations::kDimMs;
    }
    return 0;
}

} // namespace

TaskRowAnimations::TaskRowAnimations(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_elapsed.start();
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, &TaskRowAnimations::tick);
}

// One entry per kind and task: a row can run Check and FadeOut at once, while starting the same
// kind again replaces its entry and restarts it. A FadeOut of task "abc" has the key "1:abc".
QString TaskRowAnimations::keyOf(Kind kind, const QString& taskId)
{
    return QString::number(int(kind)) + QLatin1Char(':') + taskId;
}

qint64 TaskRowAnimations::now() const
{
    return m_clock ? m_clock() : m_elapsed.elapsed();
}

bool TaskRowAnimations::start(Kind kind, const QString& taskId, double from)
{
    // Refusing a duration of zero also keeps linearProgress from dividing by it.
    const int duration = AppMotion::of(durationOf(kind));
    if (duration <= 0)
        return false;
    m_effects.insert(keyOf(kind, taskId), Effect{kind, taskId, now(), duration, from});
    // With a clock set the timer is not started, so tick must be called by hand.
    if (!m_clock && !m_timer->isActive())
        m_timer->start();
    Q_EMIT rowChanged(taskId);
    return true;
}

void TaskRowAnimations::stop(Kind kind, const QString& taskId)
{
    if (m_effects.remove(keyOf(kind, taskId)) > 0)
        Q_EMIT rowChanged(taskId);
}

bool TaskRowAnimations::isRunning(Kind kind, const QString& taskId) const
{
    return m_effects.contains(keyOf(kind, taskId));
}

std::optional<double> TaskRowAnimations::linearProgress(Kind kind, const QString& taskId) const
{
    auto it = m_effects.constFind(keyOf(kind, taskId));
    if (it == m_effects.constEnd())
        return std::nullopt;
    // Ticks can come late: 200 ms into a 180 ms effect gives 1.11, which is held at 1. A Dim kept
    // past its end stays at 1 the same way.
    return std::clamp(double(now() - it->startedAt) / it->durationMs, 0.0, 1.0);
}

std::optional<double> TaskRowAnimations::checkProgress(const QString& taskId) const
{
    const std::optional<double> t = linearProgress(Kind::Check, taskId);
    if (!t)
        return std::nullopt;
    // Ease out with a slight overshoot, as the mark pops in.
    QEasingCurve curve(QEasingCurve::OutBack);
    curve.setOvershoot(1.2);
    return curve.valueForProgress(*t);
}

std::optional<double> TaskRowAnimations::fadeOpacity(const QString& taskId) const
{
    const std::optional<double> t = linearProgress(Kind::FadeOut, taskId);
    if (!t)
        return std::nullopt;
    return 1.0 - QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(*t);
}

std::optional<int> TaskRowAnimations::springOffset(const QString& taskId) const
{
    const std::optional<double> t = linearProgress(Kind::SpringBack, taskId);
    if (!t)
        return std::nullopt;
    const double from = m_effects.value(keyOf(Kind::SpringBack, taskId)).from;
    QEasingCurve curve(QEasingCurve::OutBack);
    curve.setOvershoot(1.0);
    // The curve passes 1 before it settles, so the row swings slightly beyond its place: from 80,
    // a curve value of 1.05 gives -4.
    return int(std::lround(from * (1.0 - curve.valueForProgress(*t))));
}

std::optional<double> TaskRowAnimations::dimOpacity(const QString& taskId, double to) const
{
    const std::optional<double> t = linearProgress(Kind::Dim, taskId);
    if (!t)
        return std::nullopt;
    // With to = 0.45 and the curve at 0.5, the opacity is 1 - 0.55 * 0.5 = 0.725.
    return 1.0 - (1.0 - to) * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(*t);
}

void TaskRowAnimations::tick()
{
    const qint64 at = now();
    QList<Effect> done;
    QStringList changed;
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        changed << it->taskId;
        // A dim holds its end value until the drag stops it.
        if (at - it->startedAt >= it->durationMs && it->kind != Kind::Dim) {
            done << *it;
            it = m_effects.erase(it);
        } else {
            ++it;
        }
    }
    // Also true for an empty table, so the timer stops when nothing is left as well as when only
    // finished dims remain.
    const bool onlyHeld = std::all_of(m_effects.cbegin(), m_effects.cend(), [at](const Effect& effect) {
        return effect.kind == Kind::Dim && at - effect.startedAt >= effect.durationMs;
    });
    if (onlyHeld)
        m_timer->stop();
    // Signals go out only after the walk and the timer stop. A slot may call start or stop, which
    // would upset the iterator above, and a timer it starts must not be stopped again here.
    changed.removeDuplicates();
    for (const QString& id : changed)
        Q_EMIT rowChanged(id);
    for (const Effect& effect : done)
        Q_EMIT finished(effect.kind, effect.taskId);
}

} // namespace korvane
