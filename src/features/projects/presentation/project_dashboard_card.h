#pragma once

#include "features/projects/domain/project_dashboard_stats.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace korvane {

// The progress card of a project: done of all, the percentage and a bar, the open,
// overdue, today and undated counts, and the open tasks per section on request.
class ProjectDashboardCard : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectDashboardCard(std::function<void()> onClose, QWidget* parent = nullptr);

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
    void rebuild();

    std::function<void()> m_onClose;
    std::optional<ProjectDashboardStats> m_stats;
    bool m_breakdownOpen = false;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
};

} // namespace korvane
