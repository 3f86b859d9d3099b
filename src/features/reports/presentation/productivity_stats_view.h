#pragma once

#include "features/reports/application/productivity_stats.h"
#include "features/reports/presentation/stats_texts.h"

#include <QDate>
#include <QHash>
#include <QWidget>

#include <memory>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace korvane {

class ActivityHeatmapPanel;
class Chip;
class ProductivityStatsSource;
class ProviderScope;
class ReportsLookups;
class StatsRange;

// The "Статистика" tab: four number cards, the range chart, the year heatmap, the
// top projects and labels, and the reset action. Every number opens its tasks.
class ProductivityStatsView : public QWidget
{
    Q_OBJECT

public:
    explicit ProductivityStatsView(ProviderScope& scope, QWidget* parent = nullptr);
    ~ProductivityStatsView() override;

    // Shown page: "body", "error" or "loading".
    QString state() const;
    QWidget* body() const { return m_body; }

    void openToday();
    void openWeek();
    void openOverdue();
    void openStreakInfo();
    void openDay(const QDate& day);
    void confirmReset();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void rebuildBody();
    QWidget* buildCards();
    QWidget* buildRangeChart();
    Chip* rangeChip(int days, QWidget* parent);
    QWidget* buildTopProjects();
    QWidget* buildTopLabels();
    bool wide() const;

    ProviderScope& m_scope;
    std::shared_ptr<ProductivityStatsSource> m_source;
    std::shared_ptr<StatsRange> m_range;
    std::shared_ptr<ReportsLookups> m_lookups;
    std::optional<ProductivityStats> m_stats;
    QStackedWidget* m_pages;
    QScrollArea* m_scroll;
    QWidget* m_body = nullptr;
    ActivityHeatmapPanel* m_heatmap = nullptr;
    bool m_builtWide = false;
    QHash<QDate, qreal> m_shownBars;
};

} // namespace korvane
