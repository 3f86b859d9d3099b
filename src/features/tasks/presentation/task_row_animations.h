#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QTimer;

namespace korvane {

// The short animations of task rows, keyed by task id: the check mark popping in
// when a task is completed, a completed row fading out before it leaves the list,
// and a swiped row springing back. One timer ticks while any runs and names only
// the rows that changed, so the view repaints those rows and nothing else. Under
// reduced motion nothing starts.
class TaskRowAnimations : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Check, FadeOut, SpringBack, Dim };

    static constexpr int kCheckMs = 180;
    static constexpr int kFadeOutMs = 260;
    static constexpr int kSpringBackMs = 320;
    static constexpr int kDimMs = 150;

    explicit TaskRowAnimations(QObject* parent = nullptr);

    // False (and nothing starts) under reduced motion.
    bool start(Kind kind, const QString& taskId, double from = 0);
    void stop(Kind kind, const QString& taskId);
    bool isRunning(Kind kind, const QString& taskId) const;

    // Check: the mark's progress 0…1 (overshooting a little); none when not running.
    std::optional<double> checkProgress(const QString& taskId) const;
    // FadeOut: the row's opacity 1…0; none when not running.
    std::optional<double> fadeOpacity(const QString& taskId) const;
    // SpringBack: the row's horizontal offset, from where the swipe let go back to 0.
    std::optional<int> springOffset(const QString& taskId) const;
    // Dim: a dragged row's opacity going from 1 to that of a dragged row; stays
    // there until stopped.
    std::optional<double> dimOpacity(const QString& taskId, double to) const;

    // Tests drive the clock and the ticks themselves.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    void tick();

Q_SIGNALS:
    void rowChanged(const QString& taskId);
    void finished(TaskRowAnimations::Kind kind, const QString& taskId);

private:
    struct Effect
    {
        Kind kind;
        QString taskId;
        qint64 startedAt = 0;
        int durationMs = 0;
        double from = 0;
    };
    static QString keyOf(Kind kind, const QString& taskId);
    std::optional<double> linearProgress(Kind kind, const QString& taskId) const;
    qint64 now() const;

    QHash<QString, Effect> m_effects;
    QTimer* m_timer;
    QElapsedTimer m_elapsed;
    std::function<qint64()> m_clock;
};

} // namespace korvane
