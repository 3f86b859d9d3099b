#pragma once

#include "features/reports/application/productivity_stats.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace korvane {

// The bars of the statistics range chart, one column per day, oldest first. Each
// bar grows to 4 + 86 × count / max over 350 ms (ease-out cubic) from the height
// it was last shown at, or from nothing; under reduced motion it is drawn at once.
class SparkBars : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 130;
    static constexpr int kScrollingBarWidth = 13;
    static constexpr int kGrowMs = 350;

    SparkBars(QList<DailyCompletedStat> series, QHash<QDate, qreal> shownHeights, std::function<void(const QDate&)> onDay,
              QWidget* parent = nullptr);

    static qreal barHeight(int count, int max);

    bool dense() const { return m_series.size() > 10; }
    bool scrolling() const { return m_series.size() >= 32; }
    int barAt(int x) const;
    QString labelOf(int i) const;
    // The height each day's bar ends at; the chart built next starts from these.
    QHash<QDate, qreal> targetHeights() const;
    // The height bar i is drawn at right now.
    qreal shownHeight(int i) const;
    bool isGrowing() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QList<DailyCompletedStat> m_series;
    QList<qreal> m_from;
    std::function<void(const QDate&)> m_onDay;
    int m_max = 0;
    QVariantAnimation* m_grow = nullptr;
    qreal m_progress = 1;
};

} // namespace korvane
