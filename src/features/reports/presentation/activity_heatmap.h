#pragma once

#include "features/reports/application/productivity_stats.h"
#include "features/reports/presentation/stats_panel.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace korvane {

class AppLabel;

// The heatmap's colour of a day: the surface for none, else the accent at the
// opacity of its share of the busiest day.
QColor heatColor(int count, int max);

// The grid of a year of days: month labels above, one column per week, one cell per
// day; days with completions react to taps.
class HeatmapGrid : public QWidget
{
    Q_OBJECT

public:
    HeatmapGrid(QList<DailyCompletedStat> days, int cellSize, std::function<void(const QDate&)> onDay,
                QWidget* parent = nullptr);

    int weekCount() const { return static_cast<int>((m_days.size() + 6) / 7); }
    int maxCount() const { return m_max; }
    // The day under a point of the grid, if any.
    std::optional<DailyCompletedStat> dayAt(const QPoint& point) const;
    QRect cellRect(int index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QList<DailyCompletedStat> m_days;
    int m_cellSize;
    int m_max = 0;
    std::function<void(const QDate&)> m_onDay;
};

// "Год активности": the heatmap panel with its weekday labels and legend. It scrolls
// to the current week once, when first shown.
class ActivityHeatmapPanel : public StatsPanel
{
    Q_OBJECT

public:
    static constexpr int kGap = 3;
    static int cellSizeFor(int windowWidth) { return windowWidth >= 720 ? 13 : 11; }

    ActivityHeatmapPanel(const QList<DailyCompletedStat>& heatmap, int cellSize,
                         std::function<void(const QDate&)> onDay, QWidget* parent = nullptr);

    void setHeatmap(const QList<DailyCompletedStat>& heatmap);
    HeatmapGrid* grid() const { return m_grid; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QString totalText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(const QList<DailyCompletedStat>& heatmap);
    // The cell size that fits the year without scrolling when one a pixel or two smaller
    // than the asked one does; the asked one otherwise.
    int fittingCellSize() const;

    QList<DailyCompletedStat> m_heatmap;
    int m_cellSize;
    int m_shownCellSize;
    std::function<void(const QDate&)> m_onDay;
    QScrollArea* m_scroll;
    QWidget* m_weekdays;
    QWidget* m_legend;
    AppLabel* m_total;
    HeatmapGrid* m_grid = nullptr;
    bool m_scrolledOnce = false;
};

} // namespace korvane
