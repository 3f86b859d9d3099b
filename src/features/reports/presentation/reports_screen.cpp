/*
 * Builds the reports page: a title, a tab row with filter buttons, and a stack that holds the feed
 * and the statistics. A tab change, by click or by swipe, goes through the tab bar, whose signal
 * leads to showTab. The filter notifier is shared state: the filter dialogs are opened with the
 * same scope, and its changed signal recolours the buttons. The column is not in a layout of the
 * screen, so placeColumn sets its geometry on each resize.
 */
#include "features/reports/presentation/reports_screen.h"

#include "features/reports/application/activity_feed_filter_notifier.h"
#include "features/reports/application/activity_feed_providers.h"
#include "features/reports/presentation/activity_filters.h"
#include "features/reports/presentation/activity_tab.h"
#include "features/reports/presentation/page_slide_overlay.h"
#include "features/reports/presentation/productivity_stats_view.h"
#include "shared/widgets/app_icon_button.h"
#include "features/reports/presentation/reports_tab_bar.h"
#include "features/reports/presentation/tab_swipe_detector.h"
#include "shared/theme/app_motion.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace korvane {

ReportsScreen::ReportsScreen(ProviderScope& scope, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_filter(scope.read(activityFeedFilterProvider))
{
    setObjectName(QStringLiteral("reportsScreen"));
    m_column = new QWidget(this);
    auto* column = new QVBoxLayout(m_column);
    column->setSpacing(8);
    auto* title = new AppLabel(QStringLiteral("Отчёты"), AppTextStyles::pageTitle(), m_column);
    title->setObjectName(QStringLiteral("reportsTitle"));
    column->addWidget(title);

    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(4);
    m_tabs = new ReportsTabBar({QStringLiteral("Активность"), QStringLiteral("Статистика")}, m_column);
    m_tabs->setObjectName(QStringLiteral("reportsTabs"));
    tabRow->addWidget(m_tabs);
    tabRow->addStretch(1);
    m_filterControls = new QWidget(m_column);
    auto* controls = new QHBoxLayout(m_filterControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(2);
    m_projectButton = new AppIconButton(AppIcon::ListLayout, QStringLiteral("Фильтровать по проекту"), m_filterControls);
    m_projectButton->setRound(true);
    m_projectButton->setObjectName(QStringLiteral("projectFilterButton"));
    m_menuButton = new AppIconButton(AppIcon::FilterList, QStringLiteral("Фильтр"), m_filterControls);
    m_menuButton->setRound(true);
    m_menuButton->setObjectName(QStringLiteral("filterMenuButton"));
    controls->addWidget(m_projectButton);
    controls->addWidget(m_menuButton);
    tabRow->addWidget(m_filterControls);
    column->addLayout(tabRow);

    m_menu = new QMenu(this);
    QAction* byType = m_menu->addAction(QStringLiteral("По типу события"));
    QAction* byMember = m_menu->addAction(QStringLiteral("По сотруднику"));
    connect(byType, &QAction::triggered, this, [this] { showActivityTypeFilter(this, m_scope); });
    connect(byMember, &QAction::triggered, this, [this] { showActivityMemberFilter(this, m_scope); });
    connect(m_projectButton, &QAbstractButton::clicked, this, [this] { showActivityProjectFilter(this, m_scope); });
    // The menu opens at the button's lower left corner; popup() needs global coordinates, hence
    // the mapping.
    connect(m_menuButton, &QAbstractButton::clicked, this,
            [this] { m_menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height()))); });

    m_pages = new QStackedWidget(m_column);
    m_activity = new ActivityTab(scope, m_pages);
    // The feed must be added first, as showTab relies on it having index 0.
    m_pages->addWidget(m_activity);
    column->addWidget(m_pages, 1);

    connect(m_tabs, &ReportsTabBar::currentChanged, this, &ReportsScreen::showTab);
    // Narrow windows also change tabs by swiping the page sideways.
    auto* swipe = new TabSwipeDetector(m_pages);
    // A swipe moves the tab bar and not the stack, so the marked tab and the shown page stay
    // together.
    connect(swipe, &TabSwipeDetector::swiped, this, [this](int step) { m_tabs->setCurrentIndex(m_tabs->currentIndex() + step); });
    connect(m_filter.get(), &ActivityFeedFilterNotifier::changed, this, &ReportsScreen::refreshFilterTones);
    // The signal reports only later changes, so the tones for a filter that is already set are
    // applied once here.
    refreshFilterTones();
    placeColumn();
}

// The order matters: the old page is grabbed before the switch, the statistics page is added
// before its index is selected, and the new page is grabbed after it has its final size.
void ReportsScreen::showTab(int index)
{
    const int previous = m_pages->currentIndex();
    // The slide is skipped while the stack is hidden, when motion is reduced, or when the tab does
    // not change.
    const bool slides = m_pages->isVisible() && !AppMotion::reduced() && previous != index;
    const QPixmap before = slides ? m_pages->currentWidget()->grab() : QPixmap();
    // The statistics view is made on the first visit and kept for later ones. Added after the
    // feed, it gets index 1, matching its tab.
    if (index == 1 && !m_stats) {
        m_stats = new ProductivityStatsView(m_scope, m_pages);
        m_pages->addWidget(m_stats);
    }
    m_pages->setCurrentIndex(index);
    if (slides) {
        // A page added a moment ago may not have the stack's size yet, and grab() would then
        // capture it at the wrong one.
        m_pages->currentWidget()->resize(m_pages->size());
        // Going from 0 to 1 passes 1 as the direction, and going back passes -1.
        PageSlideOverlay::play(m_pages, before, m_pages->currentWidget()->grab(), index > previous ? 1 : -1);
    }
    // The filter controls belong to the feed; the row keeps its height without them.
    m_filterControls->setVisible(index == 0);
}

void ReportsScreen::refreshFilterTones()
{
    // Each button takes the accent when a filter behind it is set: a project or the inbox for the
    // first, event groups or a member for the second.
    const ActivityFeedFilter& filter = m_filter->filter();
    m_projectButton->setTone(filter.projectId || filter.includeInbox ? AppColorToken::Accent : AppColorToken::TextSecondary);
    m_menuButton->setTone(!filter.groups.isEmpty() || filter.userId ? AppColorToken::Accent : AppColorToken::TextSecondary);
}

void ReportsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeColumn();
}

void ReportsScreen::placeColumn()
{
    // The breakpoint uses the width of the whole window, while the column is measured from the
    // screen's own width.
    const bool compact = window()->width() < 900;
    const int side = compact ? 16 : 32;
    // Keeps a margin on both sides up to the maximum width. A compact screen 400 wide leaves 400 -
    // 32 = 368, if the maximum allows it, and the column starts at 16.
    const int width = std::min(kMaxContentWidth, this->width() - 2 * side);
    m_column->layout()->setContentsMargins(0, compact ? 16 : 32, 0, 0);
    // Centres the column. On a screen narrower than both margins the width turns negative, so it
    // is raised to 0.
    m_column->setGeometry((this->width() - width) / 2, 0, std::max(width, 0), height());
}

} // namespace korvane
