#pragma once

#include <QWidget>

#include <memory>

class QMenu;
class QStackedWidget;

namespace korvane {

class ActivityFeedFilterNotifier;
class ActivityTab;
class ProviderScope;
class AppIconButton;
class ReportsTabBar;

// "/reports": the title, the tabs "Активность" and "Статистика", and on the first
// tab the two filter controls.
class ReportsScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxContentWidth = 960;

    explicit ReportsScreen(ProviderScope& scope, QWidget* parent = nullptr);

    ReportsTabBar* tabBar() const { return m_tabs; }
    ActivityTab* activityTab() const { return m_activity; }
    // Built the first time the tab is chosen.
    QWidget* statsView() const { return m_stats; }
    QWidget* filterControls() const { return m_filterControls; }
    AppIconButton* projectFilterButton() const { return m_projectButton; }
    AppIconButton* filterMenuButton() const { return m_menuButton; }
    // The menu of the filter button, with "По типу события" and "По сотруднику".
    QMenu* filterMenu() const { return m_menu; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTab(int index);
    void refreshFilterTones();
    void placeColumn();

    ProviderScope& m_scope;
    std::shared_ptr<ActivityFeedFilterNotifier> m_filter;
    QWidget* m_column;
    ReportsTabBar* m_tabs;
    QWidget* m_filterControls;
    AppIconButton* m_projectButton;
    AppIconButton* m_menuButton;
    QMenu* m_menu;
    QStackedWidget* m_pages;
    ActivityTab* m_activity;
    QWidget* m_stats = nullptr;
};

} // namespace korvane
