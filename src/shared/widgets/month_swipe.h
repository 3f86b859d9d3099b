#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointF>

#include <functional>

namespace korvane {

// Which way a finished drag over a month calendar turns it: +1 the next month (a
// swipe to the left), -1 the previous one, 0 none. A drag slower than 300 px/s, or
// not clearly sideways (its horizontal run under 1.5 times its vertical one), is no
// swipe.
int monthSwipeStep(double sumX, double sumY, double velocityX);

// Watches the widgets of a month calendar for sideways swipes and reports each as a
// month step. The release that ends a swipe is eaten, so it picks no day.
class MonthSwipe : public QObject
{
public:
    MonthSwipe(std::function<void(int step)> onStep, QObject* parent);

    // Watches `target` (and the children that pass their clicks on to it).
    void watch(QObject* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Sample
    {
        QPointF position;
        quint64 timestamp;
    };
    void addSample(const QPointF& position, quint64 timestamp);
    double velocityX() const;

    std::function<void(int)> m_onStep;
    bool m_tracking = false;
    double m_sumX = 0;
    double m_sumY = 0;
    QList<Sample> m_samples;
};

} // namespace korvane
