#pragma once

#include "features/habits/presentation/habit_detail_rules.h"

#include <QColor>
#include <QMap>
#include <QWidget>

#include <functional>

class QPainter;

namespace korvane {

struct HabitChartColors
{
    QColor data;   // the habit's colour
    QColor grid;   // borderMuted
    QColor label;  // textMuted
    QColor value;  // textSecondary
};

// The score line over its ten points, with a 0–100 % grid and the axis labels.
void paintHabitScoreChart(QPainter& painter, const QSizeF& size, const QList<HabitScorePoint>& points,
                          const QStringList& labels, const HabitChartColors& colors);
// Bars of weekly or monthly sums with their values above and labels below.
void paintHabitBarChart(QPainter& painter, const QSizeF& size, const QList<HabitBar>& bars, const HabitChartColors& colors);
// Dots per weekday and month, sized by the count against the largest count.
void paintHabitFrequencyChart(QPainter& painter, const QSizeF& size, const QList<qint64>& months,
                              const QMap<int, QMap<qint64, int>>& frequency, int largest, const HabitChartColors& colors);

// A fixed-height widget that paints through a function of its size.
class HabitChartView : public QWidget
{
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter&, const QSizeF&)>;

    // `overflow` more pixels below the chart's own height leave room for two-line labels,
    // `rightOverflow` on the right for a label centred on the last point.
    HabitChartView(int height, Paint paint, int overflow = 0, int rightOverflow = 0, QWidget* parent = nullptr);

    // New data painted in place.
    void setPaint(Paint paint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Paint m_paint;
    int m_chartHeight;
    int m_rightOverflow;
};

} // namespace korvane
