#pragma once

#include "features/reports/application/productivity_stats.h"
#include "features/reports/presentation/stats_texts.h"

#include <QDate>
#include <QHash>
#include <QWidget>

#include <memory>
#include <optional>

class QGridLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace korvane {

class ActivityHeatmapPanel;
class AppLabel;
class Chip;
class KeyedWidgets;
class StatCard;
class ProductivityStatsSource;
class ProviderScope;
class ReportsLookups;
class StatsRange;

// The "Статистика" tab: four number cards, the range chart, the year heatmap, the
// top projects and labels, and the reset action. Every number opens its tasks. The
// parts are made once and take new figures in place, so the reading position, a
// press and the focus stay across live changes.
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
    void showStats();
    void buildBody();
    QWidget* buildCards();
    QWidget* buildRangeChart();
    Chip* rangeChip(int days, QWidget* parent);
    QWidget* buildTopList(const QString& name, const QString& title, const QString& emptyText, QLabel*& empty,
                          std::unique_ptr<KeyedWidgets>& rows);
    void showCards();
    void showRangeChart();
    void showHeatmap();
    void showTopProjects();
    void showTopLabels();
    bool wide() const;

    ProviderScope& m_scope;
    std::shared_ptr<ProductivityStatsSource> m_source;
    std::shared_ptr<StatsRange> m_range;
    std::shared_ptr<ReportsLookups> m_lookups;
    std::optional<ProductivityStats> m_stats;
    QStackedWidget* m_pages;
    QScrollArea* m_scroll;
    QWidget* m_body = nullptr;
    QGridLayout* m_cardGrid = nullptr;
    QList<StatCard*> m_cards;
    std::optional<bool> m_cardsWide;
    QList<Chip*> m_rangeChips;
    AppLabel* m_rangeTotal = nullptr;
    QVBoxLayout* m_barsHolder = nullptr;
    QWidget* m_bars = nullptr;
    std::optional<QList<DailyCompletedStat>> m_barsSeries;
    QVBoxLayout* m_heatmapHolder = nullptr;
    ActivityHeatmapPanel* m_heatmap = nullptr;
    QLabel* m_noProjects = nullptr;
    std::unique_ptr<KeyedWidgets> m_projectRows;
    QLabel* m_noLabels = nullptr;
    std::unique_ptr<KeyedWidgets> m_labelRows;
    QHash<QDate, qreal> m_shownBars;
};

} // namespace korvane
