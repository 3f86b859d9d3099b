#pragma once

#include "features/projects/domain/project_dashboard_stats.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QToolButton;

namespace korvane {

class KeyedWidgets;

// The progress card of a project: done of all, the percentage and a bar, the open,
// overdue, today and undated counts, and the open tasks per section on request. Its
// parts stay across new figures, so the close button and the section toggle keep a
// press or the focus while tasks change elsewhere.
class ProjectDashboardCard : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectDashboardCard(std::function<void()> onClose, QWidget* parent = nullptr);
    ~ProjectDashboardCard() override;

    // None: the loading placeholder.
    void setStats(const std::optional<ProjectDashboardStats>& stats);
    bool breakdownOpen() const { return m_breakdownOpen; }
    void toggleBreakdown();
    // The counts line as shown, e.g. "3 открыто · 1 просрочено".
    QStringList countItems() const;
    static int breakdownColumns(int width) { return width >= 520 ? 2 : 1; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildTop(QWidget* content);
    void buildBreakdown(QWidget* content);
    void refresh();
    void showCounts(const ProjectDashboardStats& stats);
    void showBreakdown(const ProjectDashboardStats& stats);

    std::function<void()> m_onClose;
    std::optional<ProjectDashboardStats> m_stats;
    bool m_breakdownOpen = false;
    QWidget* m_loading = nullptr;
    QWidget* m_top = nullptr;
    QWidget* m_title = nullptr;
    QLabel* m_fraction = nullptr;
    QLabel* m_percent = nullptr;
    QWidget* m_none = nullptr;
    QWidget* m_progress = nullptr;
    QWidget* m_counts = nullptr;
    std::unique_ptr<KeyedWidgets> m_countItems;
    QWidget* m_toggle = nullptr;
    QLabel* m_chevron = nullptr;
    QWidget* m_breakdown = nullptr;
};

} // namespace korvane
