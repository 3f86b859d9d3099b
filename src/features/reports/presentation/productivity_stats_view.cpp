#include "features/reports/presentation/productivity_stats_view.h"

#include "features/navigation/application/app_router.h"
#include "features/reports/application/productivity_stats_providers.h"
#include "features/reports/application/reports_lookups.h"
#include "features/reports/application/stats_range.h"
#include "features/reports/presentation/activity_heatmap.h"
#include "features/reports/presentation/distribution_row.h"
#include "features/reports/presentation/spark_bars.h"
#include "features/reports/presentation/stat_card.h"
#include "features/reports/presentation/stat_details.h"
#include "features/reports/presentation/stats_panel.h"
#include "features/reports/presentation/stats_skeleton.h"
#include "features/reports/presentation/streak_info_dialog.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/application/settings_providers.h"
#include "features/shell/application/window_providers.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/plain_scroll_area.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kWideCards = 720;

} // namespace

ProductivityStatsView::ProductivityStatsView(ProviderScope& scope, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_source(scope.read(productivityStatsProvider))
    , m_range(scope.read(statsRangeProvider))
    , m_lookups(reportsLookupsProvider.watch(scope))
{
    setObjectName(QStringLiteral("statsView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    m_scroll = makePlainScrollArea(m_pages);
    m_scroll->setObjectName(QStringLiteral("statsScroll"));
    m_pages->addWidget(m_scroll);
    m_pages->addWidget(new ErrorState(QStringLiteral("Не удалось загрузить данные. Попробуйте позже.")));
    m_pages->addWidget(statsSkeleton(true));
    column->addWidget(m_pages);
    connect(m_source.get(), &LiveValueBase::changed, this, &ProductivityStatsView::refresh);
    connect(m_lookups.get(), &ReportsLookups::changed, this, [this] {
        if (m_stats)
            rebuildBody();
    });
    refresh();
}

ProductivityStatsView::~ProductivityStatsView() = default;

bool ProductivityStatsView::wide() const
{
    return window()->width() >= kWideCards;
}

QString ProductivityStatsView::state() const
{
    static const char* const names[] = {"body", "error", "loading"};
    return QString::fromLatin1(names[m_pages->currentIndex()]);
}

void ProductivityStatsView::refresh()
{
    const auto& value = m_source->value();
    if (value.hasError()) {
        m_pages->setCurrentIndex(1);
        return;
    }
    if (!value.hasData()) {
        if (!m_stats)
            m_pages->setCurrentIndex(2);
        return;
    }
    m_stats = value.value();
    rebuildBody();
    m_pages->setCurrentIndex(0);
}

void ProductivityStatsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_stats && m_body && wide() != m_builtWide)
        rebuildBody();
}

void ProductivityStatsView::rebuildBody()
{
    const int scroll = m_scroll->verticalScrollBar()->value();
    m_builtWide = wide();
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("statsBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 12, 0, 24);
    column->setSpacing(16);
    column->addWidget(buildCards());
    column->addWidget(buildRangeChart());
    const int cellSize = ActivityHeatmapPanel::cellSizeFor(window()->width());
    if (m_heatmap && m_heatmap->grid()->height() == HeatmapGrid({}, cellSize, {}).height()) {
        m_heatmap->setParent(nullptr);
        m_heatmap->setHeatmap(m_stats->heatmap);
    } else {
        delete m_heatmap;
        m_heatmap = new ActivityHeatmapPanel(m_stats->heatmap, cellSize, [this](const QDate& day) { openDay(day); });
    }
    column->addWidget(m_heatmap);
    column->addWidget(buildTopProjects());
    column->addWidget(buildTopLabels());
    auto* reset = new AppButton(QStringLiteral("Сбросить статистику"), AppButtonVariant::Ghost, body);
    reset->setObjectName(QStringLiteral("resetStats"));
    connect(reset, &AppButton::clicked, this, &ProductivityStatsView::confirmReset);
    column->addWidget(reset, 0, Qt::AlignLeft);
    column->addStretch(1);
    m_scroll->setWidget(body); // deletes the previous body, not the kept heatmap
    m_body = body;
    m_heatmap->show();
    QTimer::singleShot(0, m_scroll, [this, scroll] { m_scroll->verticalScrollBar()->setValue(scroll); });
}

QWidget* ProductivityStatsView::buildCards()
{
    const ProductivityStats& stats = *m_stats;
    auto* cards = new QWidget;
    cards->setObjectName(QStringLiteral("statCards"));
    auto* grid = new QGridLayout(cards);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(m_builtWide ? 12 : 8);
    const QList<StatCard*> list{
        new StatCard(QStringLiteral("cardToday"), QStringLiteral("Сегодня"), stats.completedToday,
                     QStringLiteral("Выполнено задач"), AppColorToken::TextPrimary, [this] { openToday(); }, cards),
        new StatCard(QStringLiteral("cardWeek"), QStringLiteral("За неделю"), stats.completedThisWeek,
                     QStringLiteral("Выполнено"), AppColorToken::TextPrimary, [this] { openWeek(); }, cards),
        new StatCard(QStringLiteral("cardStreak"), QStringLiteral("Серия"), stats.streak, streakWords(stats.streak),
                     AppColorToken::TextPrimary, [this] { openStreakInfo(); }, cards),
        new StatCard(QStringLiteral("cardOverdue"), QStringLiteral("Просрочено"), stats.overdueCount,
                     QStringLiteral("Открытых задач"),
                     stats.overdueCount >= 1 ? AppColorToken::Danger : AppColorToken::TextPrimary, [this] { openOverdue(); },
                     cards),
    };
    for (int i = 0; i < list.size(); ++i)
        grid->addWidget(list[i], m_builtWide ? 0 : i, m_builtWide ? i : 0);
    return cards;
}

// "7д", "30д", "90д". The choice is applied once the click has returned: it rebuilds
// the chart that holds the chip.
Chip* ProductivityStatsView::rangeChip(int days, QWidget* parent)
{
    auto* chip = new Chip(QString::number(days) + QStringLiteral("д"), parent);
    chip->setObjectName(QStringLiteral("range%1").arg(days));
    chip->setSelected(m_range->days() == days);
    connect(chip, &Chip::clicked, chip, [range = m_range, days] { range->setDays(days); }, Qt::QueuedConnection);
    return chip;
}

QWidget* ProductivityStatsView::buildRangeChart()
{
    const ProductivityStats& stats = *m_stats;
    auto* panel = new StatsPanel(QStringLiteral("Динамика"));
    panel->setObjectName(QStringLiteral("rangeChart"));
    auto* selector = new QWidget(panel);
    auto* chips = new QHBoxLayout(selector);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(4);
    for (const int days : {7, 30, 90})
        chips->addWidget(rangeChip(days, selector));
    panel->setTrailing(selector);
    int total = 0;
    for (const DailyCompletedStat& day : stats.daily)
        total += day.count;
    auto* totalLabel = new AppLabel(QStringLiteral("Всего за период: ") + QString::number(total),
                                    AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted), panel);
    totalLabel->setObjectName(QStringLiteral("rangeTotal"));
    panel->body()->addWidget(totalLabel);
    panel->body()->addSpacing(12);
    // Bars grow from their last shown heights (from nothing the first time).
    auto* bars = new SparkBars(stats.daily, m_shownBars, [this](const QDate& day) { openDay(day); }, panel);
    m_shownBars = bars->targetHeights();
    if (!bars->scrolling()) {
        panel->body()->addWidget(bars);
        return panel;
    }
    auto* scroll = new QScrollArea(panel);
    scroll->setObjectName(QStringLiteral("rangeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(bars);
    scroll->setFixedHeight(SparkBars::kHeight + scroll->horizontalScrollBar()->sizeHint().height() + 2);
    panel->body()->addWidget(scroll);
    // Today sits at the end: show it once laid out.
    QTimer::singleShot(0, scroll, [scroll] { scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum()); });
    return panel;
}

QWidget* ProductivityStatsView::buildTopProjects()
{
    auto* panel = new StatsPanel(QStringLiteral("Топ проекты"));
    panel->setObjectName(QStringLiteral("topProjects"));
    const auto& projects = m_stats->topProjects;
    if (projects.isEmpty()) {
        panel->body()->addWidget(new AppLabel(QStringLiteral("Пока нет выполненных задач"),
                                              AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted), panel));
        return panel;
    }
    int max = 0;
    for (const ProjectCompletedStat& project : projects)
        max = std::max(max, project.count);
    for (const ProjectCompletedStat& project : projects) {
        const QString target = project.projectId ? QStringLiteral("/projects/") + *project.projectId : QStringLiteral("/inbox");
        panel->body()->addWidget(new DistributionRow(project.name, project.count, max, [this, target] {
            m_scope.read(appRouterProvider)->go(target);
        }, panel));
    }
    return panel;
}

QWidget* ProductivityStatsView::buildTopLabels()
{
    auto* panel = new StatsPanel(QStringLiteral("По меткам"));
    panel->setObjectName(QStringLiteral("topLabels"));
    const auto& labels = m_stats->topLabels;
    if (labels.isEmpty()) {
        panel->body()->addWidget(new AppLabel(QStringLiteral("Нет выполненных задач с метками"),
                                              AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted), panel));
        return panel;
    }
    QHash<QString, QString> idByName;
    // Of two labels with one name, the later in the list wins.
    for (const LabelEntry& label : m_lookups->labels())
        idByName.insert(label.name, label.id);
    int max = 0;
    for (const LabelCompletedStat& label : labels)
        max = std::max(max, label.count);
    for (const LabelCompletedStat& label : labels) {
        std::function<void()> onTap;
        if (const auto id = idByName.constFind(label.name); id != idByName.cend())
            onTap = [this, target = QStringLiteral("/labels/") + *id] { m_scope.read(appRouterProvider)->go(target); };
        panel->body()->addWidget(new DistributionRow(QStringLiteral("@") + label.name, label.count, max, onTap, panel));
    }
    return panel;
}

void ProductivityStatsView::openToday()
{
    if (m_stats)
        showCompletedTodayDetails(this, m_scope, *m_stats);
}

void ProductivityStatsView::openWeek()
{
    if (m_stats)
        showCompletedThisWeekDetails(this, m_scope, *m_stats);
}

void ProductivityStatsView::openDay(const QDate& day)
{
    if (m_stats)
        showCompletedOnDayDetails(this, m_scope, *m_stats, day);
}

void ProductivityStatsView::openOverdue()
{
    if (m_stats)
        showOverdueDetails(this, m_scope, *m_stats);
}

void ProductivityStatsView::openStreakInfo()
{
    if (m_stats)
        showStreakInfoDialog(this, m_stats->streak, m_stats->completedToday);
}

void ProductivityStatsView::confirmReset()
{
    ModalRoute* route = showConfirmDialog(
        this, QStringLiteral("Сбросить статистику?"),
        QStringLiteral("Подсчёт «выполнено за период», «серия» и «топ проекты» начнётся с этого момента. История задач не меняется."),
        QStringLiteral("Сбросить"));
    route->onFinished(this, [this](const QVariant& answer) {
        if (!answer.toBool())
            return;
        try {
            m_scope.read(settingsControllerProvider)->resetReports();
        } catch (const std::exception& error) {
            qWarning() << "statistics reset failed:" << error.what();
            return;
        }
        AppSnack::show(this, QStringLiteral("Статистика сброшена"));
    });
}

} // namespace korvane
