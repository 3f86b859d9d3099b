/*
 * Paints the habit charts as plain functions over a painter and a size, and hosts them in one
 * generic widget. Each function derives its plot area from the size, draws the grid first and lays
 * data and texts over it. HabitChartView stores such a function and calls it on every paint event,
 * with a size that leaves out its overflow margins; setPaint swaps the function when the data
 * changes.
 */
#include "features/habits/presentation/habit_charts.h"

#include "shared/theme/app_text_styles.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace korvane {

namespace {

QFont chartFont()
{
    QFont font = AppTextStyles::baseFont();
    font.setPixelSize(10);
    return font;
}

// Leaves the painter's pen in the grid colour, so callers set a pen of their own before drawing
// anything else.
void gridLine(QPainter& painter, double x1, double x2, double y, const QColor& color)
{
    painter.setPen(QPen(color, 1));
    painter.drawLine(QPointF(x1, y), QPointF(x2, y));
}

} // namespace

void paintHabitScoreChart(QPainter& painter, const QSizeF& size, const QList<HabitScorePoint>& points,
                          const QStringList& labels, const HabitChartColors& colors)
{
    const double left = 38;
    const double top = 6;
    const double right = size.width() - 4;
    const double bottom = size.height() - 32;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(chartFont());
    for (int i = 0; i <= 5; ++i) {
        // Six lines from 0 to 100 %, the last at y = 6, the same top the scores are scaled to. At
        // a height of 160 the bottom is 128 and the 60 % line lies at 128 - 3 * 122 / 5 = 54.8.
        const double y = bottom - i * (bottom - 6) / 5;
        gridLine(painter, 38, right, y, colors.grid);
        painter.setPen(colors.label);
        painter.drawText(QRectF(0, y - 6, 32, 14), Qt::AlignRight | Qt::AlignTop, QString::number(i * 20) + QLatin1Char('%'));
    }
    if (points.isEmpty())
        return;
    const qsizetype n = points.size();
    QList<QPointF> at;
    for (qsizetype k = 0; k < n; ++k) {
        // A single point goes in the middle, as n - 1 would be a zero divisor.
        const double x = n == 1 ? (left + right) / 2 : left + (right - left) * double(k) / double(n - 1);
        const double y = bottom - (bottom - top) * std::clamp(points[k].score, 0.0, 1.0);
        at.append({x, y});
    }
    QPen line(colors.data, 2);
    line.setCapStyle(Qt::RoundCap);
    line.setJoinStyle(Qt::RoundJoin);
    painter.setPen(line);
    painter.drawPolyline(at.constData(), int(at.size()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.data);
    for (const QPointF& point : at)
        painter.drawEllipse(point, 3.5, 3.5);
    painter.setPen(colors.label);
    // There may be fewer labels than points, and an empty one leaves its point unlabelled. A label
    // box is 44 wide and centred on its point, so at the last point it reaches 18 pixels past the
    // given width.
    for (qsizetype k = 0; k < n && k < labels.size(); ++k) {
        if (!labels[k].isEmpty())
            painter.drawText(QRectF(at[k].x() - 22, bottom + 6, 44, 28), Qt::AlignHCenter | Qt::AlignTop, labels[k]);
    }
}

void paintHabitBarChart(QPainter& painter, const QSizeF& size, const QList<HabitBar>& bars, const HabitChartColors& colors)
{
    const double w = size.width();
    const double baseline = size.height() - 26;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(chartFont());
    for (int i = 0; i <= 3; ++i)
        gridLine(painter, 4, w - 4, baseline - i * (baseline - 16) / 3, colors.grid);
    if (bars.isEmpty())
        return;
    // Starting at 1 avoids dividing by zero when every bar is 0, and keeps sums below 1 from
    // filling the full height.
    double largest = 1.0;
    for (const HabitBar& bar : bars)
        largest = std::max(largest, bar.value);
    // Each bar gets an equal slot and fills half of it, up to 18 pixels. Ten bars in a width of
    // 308 have slots of 30 and bars of 15, the first centred at x = 19.
    const double slot = (w - 8) / double(bars.size());
    const double barWidth = std::min(slot * 0.5, 18.0);
    for (qsizetype k = 0; k < bars.size(); ++k) {
        const double x = (double(k) + 0.5) * slot + 4;
        // The largest bar ends 16 pixels below the top edge, which leaves room for the 14-pixel
        // value text above it.
        const double h = bars[k].value / largest * (baseline - 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.data);
        painter.drawRoundedRect(QRectF(x - barWidth / 2, baseline - h, barWidth, h), 3, 3);
        painter.setPen(colors.value);
        painter.drawText(QRectF(x - slot / 2, baseline - h - 14, slot, 14), Qt::AlignHCenter | Qt::AlignTop,
                         habitBarValueText(bars[k].value));
        painter.setPen(colors.label);
        painter.drawText(QRectF(x - slot / 2, baseline + 5, slot, 24), Qt::AlignHCenter | Qt::AlignTop, bars[k].label);
    }
}

void paintHabitFrequencyChart(QPainter& painter, const QSizeF& size, const QList<qint64>& months,
                              const QMap<int, QMap<qint64, int>>& frequency, int largest, const HabitChartColors& colors)
{
    const double w = size.width();
    const double h = size.height();
    // At least one column, so an empty month list does not divide by zero.
    const double n = std::max<double>(1, double(months.size()));
    // The right 30 pixels are kept for the weekday names, and the bottom 22 for the month labels.
    const double column = (w - 30 - 4) / n;
    const double row = (h - 22 - 4) / 7;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(chartFont());
    for (int i = 0; i < 7; ++i) {
        const double yc = (i + 0.5) * row + 4;
        gridLine(painter, 4, w - 30, (i + 1) * row + 4, colors.grid);
        painter.setPen(colors.label);
        painter.drawText(QRectF(w - 24, yc - 6, 24, 14), Qt::AlignLeft | Qt::AlignTop, habitWeekdayName(i + 1));
        // A weekday without done days is absent from the map and yields an empty one here, so its
        // row shows just the line and name.
        const QMap<qint64, int> counts = frequency.value(i + 1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.data);
        for (qsizetype j = 0; j < months.size(); ++j) {
            const int count = counts.value(months[j], 0);
            if (count <= 0)
                continue;
            // The radius runs from just above 2.5 to 10 as long as no count exceeds `largest`: 2
            // of 4 gives 2.5 + 7.5 * 0.5 = 6.25. The lower bound of 1 prevents a zero divisor.
            const double radius = 2.5 + 7.5 * double(count) / double(std::max(1, largest));
            painter.drawEllipse(QPointF((double(j) + 0.5) * column + 4, yc), radius, radius);
        }
    }
    painter.setPen(colors.label);
    for (qsizetype j = 0; j < months.size(); ++j)
        painter.drawText(QRectF(double(j) * column + 4, h - 18, column, 24), Qt::AlignHCenter | Qt::AlignTop,
                         habitFrequencyMonthLabel(int(j), months[j]));
}

HabitChartView::HabitChartView(int height, Paint paint, int overflow, int rightOverflow, QWidget* parent)
    : QWidget(parent)
    , m_paint(std::move(paint))
    , m_chartHeight(height)
    , m_rightOverflow(rightOverflow)
{
    // Only the widget grows by the overflow; m_chartHeight keeps the chart's own height, so the
    // extra strip does not stretch the plot.
    setFixedHeight(height + overflow);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HabitChartView::setPaint(Paint paint)
{
    m_paint = std::move(paint);
    update();
}

void HabitChartView::paintEvent(QPaintEvent*)
{
    // Calling an empty std::function would throw, so a view without one stays blank.
    if (!m_paint)
        return;
    QPainter painter(this);
    // The chart is told a smaller size than the widget has, so labels reaching past that size
    // still land inside the widget and are not clipped.
    m_paint(painter, QSizeF(width() - m_rightOverflow, m_chartHeight));
}

} // namespace korvane
