/*
 * Shows productivity figures as a scrolling column of cards, charts and top lists, with an error
 * page and a skeleton beside it. A change of the source goes to refresh, which stores the figures
 * in m_stats, has showStats update every section and then turns to the body. The body is built
 * once, on the first data; later runs update widgets in place and replace the bars or the heatmap
 * where they no longer fit. Changes of the lookups and of the width class run showStats again on
 * the stored figures. Clicks open details from those same figures or go to a route.
 */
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
#include "shared/widgets/keyed_widgets.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/retire_widget.h"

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
    // The pages are numbered by this order: 0 body, 1 error, 2 loading. refresh and state() both
    // rely on it.
    m_pages = new QStackedWidget(this);
    m_scroll = makePlainScrollArea(m_pages);
    m_scroll->setObjectName(QStringLiteral("statsScroll"));
    m_pages->addWidget(m_scroll);
    m_pages->addWidget(new ErrorState(QStringLiteral("Не удалось загрузить данные. Попробуйте позже.")));
    m_pages->addWidget(statsSkeleton(true));
    column->addWidget(m_pages);
    connect(m_source.get(), &LiveValueBase::changed, this, &ProductivityStatsView::refresh);
    // The lookups may change before any figures have come, and showStats dereferences m_stats.
    connect(m_lookups.get(), &ReportsLookups::changed, this, [this] {
        if (m_stats)
            showStats();
    });
    refresh();
}

// Defined here, where KeyedWidgets is a complete type, as the unique_ptr members need at
// destruction.
ProductivityStatsView::~ProductivityStatsView() = default;

// Asks for the width of the window, not of this view, so a change of the layout around the view
// does not switch the cards.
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
        // The skeleton is for the time before the first figures. A reload after that leaves the
        // current page as it is, so the figures do not flicker away.
        if (!m_stats)
            m_pages->setCurrentIndex(2);
        return;
    }
    m_stats = value.value();
    // Runs before the page is turned, so the body is built and filled by the time it is shown.
    showStats();
    m_pages->setCurrentIndex(0);
}

void ProductivityStatsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a change of the width class needs work: a resize from 900 to 800 does nothing here, one
    // from 730 to 710 restacks the cards. Before the first data there is no body to update.
    if (m_stats && m_body && m_cardsWide != wide())
        showStats();
}

// The single way to put m_stats on screen; it must be set before the call. The sections are filled
// in place, so calling this again with the same figures is allowed.
void ProductivityStatsView::showStats()
{
    if (!m_body)
        buildBody();
    showCards();
    showRangeChart();
    showHeatmap();
    showTopProjects();
    showTopLabels();
}

void ProductivityStatsView::buildBody()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("statsBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 12, 0, 24);
    column->setSpacing(16);
    column->addWidget(buildCards());
    column->addWidget(buildRangeChart());
    // A place kept for the heatmap, since showHeatmap may swap the whole panel and the new one has
    // to land at the same spot in the column.
    m_heatmapHolder = new QVBoxLayout;
    m_heatmapHolder->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_heatmapHolder);
    column->addWidget(buildTopList(QStringLiteral("topProjects"), QStringLiteral("Топ проекты"),
                                   QStringLiteral("Пока нет выполненных задач"), m_noProjects, m_projectRows));
    column->addWidget(buildTopList(QStringLiteral("topLabels"), QStringLiteral("По меткам"),
                                   QStringLiteral("Нет выполненных задач с метками"), m_noLabels, m_labelRows));
    auto* reset = new AppButton(QStringLiteral("Сбросить статистику"), AppButtonVariant::Ghost, body);
    reset->setObjectName(QStringLiteral("resetStats"));
    connect(reset, &AppButton::clicked, this, &ProductivityStatsView::confirmReset);
    column->addWidget(reset, 0, Qt::AlignLeft);
    column->addStretch(1);
    // The scroll area takes ownership of the body. m_body is set last, so a resize during the
    // building is turned away by the check in resizeEvent.
    m_scroll->setWidget(body);
    m_body = body;
}

// Makes the cards with zeros and does not place them in the grid; showCards does that once it
// knows the width. It also fills them by position, so the order here has to stay today, week,
// streak, overdue.
QWidget* ProductivityStatsView::buildCards()
{
    auto* cards = new QWidget;
    cards->setObjectName(QStringLiteral("statCards"));
    m_cardGrid = new QGridLayout(cards);
    m_cardGrid->setContentsMargins(0, 0, 0, 0);
    m_cards = {
        new StatCard(QStringLiteral("cardToday"), QStringLiteral("Сегодня"), 0, QStringLiteral("Выполнено задач"),
                     AppColorToken::TextPrimary, [this] { openToday(); }, cards),
        new StatCard(QStringLiteral("cardWeek"), QStringLiteral("За неделю"), 0, QStringLiteral("Выполнено"),
                     AppColorToken::TextPrimary, [this] { openWeek(); }, cards),
        new StatCard(QStringLiteral("cardStreak"), QStringLiteral("Серия"), 0, QString(), AppColorToken::TextPrimary,
                     [this] { openStreakInfo(); }, cards),
        new StatCard(QStringLiteral("cardOverdue"), QStringLiteral("Просрочено"), 0, QStringLiteral("Открытых задач"),
                     AppColorToken::TextPrimary, [this] { openOverdue(); }, cards),
    };
    return cards;
}

void ProductivityStatsView::showCards()
{
    const ProductivityStats& stats = *m_stats;
    m_cards[0]->setData(stats.completedToday, QStringLiteral("Выполнено задач"), AppColorToken::TextPrimary);
    m_cards[1]->setData(stats.completedThisWeek, QStringLiteral("Выполнено"), AppColorToken::TextPrimary);
    m_cards[2]->setData(stats.streak, streakWords(stats.streak), AppColorToken::TextPrimary);
    m_cards[3]->setData(stats.overdueCount, QStringLiteral("Открытых задач"),
                        stats.overdueCount >= 1 ? AppColorToken::Danger : AppColorToken::TextPrimary);
    // Side by side in a wide window, else one above the other.
    const bool wideCards = wide();
    if (m_cardsWide == wideCards)
        return;
    // The figures above are set on each run, but the grid is redone only when the width class
    // differs. The third card, for example, moves from row 0, column 2 to row 2, column 0.
    m_cardsWide = wideCards;
    m_cardGrid->setSpacing(wideCards ? 12 : 8);
    for (int i = 0; i < m_cards.size(); ++i) {
        m_cardGrid->removeWidget(m_cards[i]);
        m_cardGrid->addWidget(m_cards[i], wideCards ? 0 : i, wideCards ? i : 0);
    }
}

// "7д", "30д", "90д".
Chip* ProductivityStatsView::rangeChip(int days, QWidget* parent)
{
    auto* chip = new Chip(QString::number(days) + QStringLiteral("д"), parent);
    chip->setObjectName(QStringLiteral("range%1").arg(days));
    // Read back by showRangeChart to tell which chip stands for the current range.
    chip->setProperty("days", days);
    // Queued, so the chip finishes handling its click before the range changes and sets off
    // updates. The handler holds its own copy of the shared range.
    connect(chip, &Chip::clicked, chip, [range = m_range, days] { range->setDays(days); }, Qt::QueuedConnection);
    return chip;
}

QWidget* ProductivityStatsView::buildRangeChart()
{
    auto* panel = new StatsPanel(QStringLiteral("Динамика"));
    panel->setObjectName(QStringLiteral("rangeChart"));
    auto* selector = new QWidget(panel);
    auto* chips = new QHBoxLayout(selector);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(4);
    for (const int days : {7, 30, 90}) {
        m_rangeChips.append(rangeChip(days, selector));
        chips->addWidget(m_rangeChips.last());
    }
    panel->setTrailing(selector);
    m_rangeTotal = new AppLabel(QString(), AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted), panel);
    m_rangeTotal->setObjectName(QStringLiteral("rangeTotal"));
    panel->body()->addWidget(m_rangeTotal);
    panel->body()->addSpacing(12);
    // Holds either the bare bars or a scroll area around them, whichever showRangeChart made last.
    m_barsHolder = new QVBoxLayout;
    m_barsHolder->setContentsMargins(0, 0, 0, 0);
    panel->body()->addLayout(m_barsHolder);
    return panel;
}

void ProductivityStatsView::showRangeChart()
{
    const ProductivityStats& stats = *m_stats;
    // The selection is read from the shared range on each run, not remembered here, so it also
    // follows a range set from elsewhere once the figures are shown again.
    for (Chip* chip : std::as_const(m_rangeChips))
        chip->setSelected(m_range->days() == chip->property("days").toInt());
    int total = 0;
    for (const DailyCompletedStat& day : stats.daily)
        total += day.count;
    m_rangeTotal->setText(QStringLiteral("Всего за период: ") + QString::number(total));
    // The same series keeps the present bars. A change of names or of the window width also leads
    // here and must not replay the growth or lose the scroll position.
    if (m_barsSeries == stats.daily)
        return;
    m_barsSeries = stats.daily;
    // New bars grow from the heights the old ones showed (from nothing the first time).
    if (m_bars) {
        m_barsHolder->removeWidget(m_bars);
        retireWidget(m_bars);
    }
    // Takes the old heights from m_shownBars as the starting point, so the next line may overwrite
    // them only after the bars are made.
    auto* bars = new SparkBars(stats.daily, m_shownBars, [this](const QDate& day) { openDay(day); });
    m_shownBars = bars->targetHeights();
    // m_bars is the outermost widget, the bars themselves or the scroll area around them, because
    // that is what the next change has to take out of the holder.
    if (!bars->scrolling()) {
        m_bars = bars;
        m_barsHolder->addWidget(bars);
        return;
    }
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("rangeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(bars);
    // Room for the bars plus the horizontal scroll bar, which would otherwise cover their lower
    // edge, as vertical scrolling is switched off.
    scroll->setFixedHeight(SparkBars::kHeight + scroll->horizontalScrollBar()->sizeHint().height() + 2);
    m_bars = scroll;
    m_barsHolder->addWidget(scroll);
    // Today sits at the end: show it once laid out.
    QTimer::singleShot(0, scroll, [scroll] { scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum()); });
}

void ProductivityStatsView::showHeatmap()
{
    const int cellSize = ActivityHeatmapPanel::cellSizeFor(window()->width());
    // Decides by height alone whether the panel can stay: an empty throwaway grid tells how tall a
    // grid with the wanted cells is. The wanted size is 13 from a window width of 720 and 11 below
    // it. A panel that matches gets new days in place; another is replaced.
    if (m_heatmap && m_heatmap->grid()->height() == HeatmapGrid({}, cellSize, {}).height()) {
        m_heatmap->setHeatmap(m_stats->heatmap);
        return;
    }
    if (m_heatmap) {
        m_heatmapHolder->removeWidget(m_heatmap);
        retireWidget(m_heatmap);
    }
    m_heatmap = new ActivityHeatmapPanel(m_stats->heatmap, cellSize, [this](const QDate& day) { openDay(day); });
    m_heatmapHolder->addWidget(m_heatmap);
}

// Builds the frame of a top list without rows and hands back two things through the reference
// parameters: the label for the empty case and the keyed list that later creates and updates the
// rows.
QWidget* ProductivityStatsView::buildTopList(const QString& name, const QString& title, const QString& emptyText,
                                             QLabel*& empty, std::unique_ptr<KeyedWidgets>& rows)
{
    auto* panel = new StatsPanel(title);
    panel->setObjectName(name);
    // The rows get a layout of their own, so the keyed list does not share it with the empty text.
    // It takes over the spacing of the panel body to look like part of it.
    auto* list = new QVBoxLayout;
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(panel->body()->spacing());
    panel->body()->addLayout(list);
    rows = std::make_unique<KeyedWidgets>(list);
    empty = new AppLabel(emptyText, AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted), panel);
    panel->body()->addWidget(empty);
    return panel;
}

namespace {

// One row of a top list: kept while its name stays, its figures set in place.
KeyedWidget distributionEntry(const QString& key, const QString& label, int count, int max, std::function<void()> onTap,
                              const QString& target)
{
    // The target is among the compared values because a std::function cannot be compared: a label
    // that gains a page has a different list even when its figures are the same. The cast in the
    // last function holds because the one before it creates only DistributionRow.
    return {key, QVariantList{count, max, target},
            [label, count, max, onTap] { return new DistributionRow(label, count, max, onTap, nullptr); },
            [count, max, onTap](QWidget* row) { static_cast<DistributionRow*>(row)->setData(count, max, onTap); }};
}

} // namespace

void ProductivityStatsView::showTopProjects()
{
    const auto& projects = m_stats->topProjects;
    m_noProjects->setVisible(projects.isEmpty());
    // Bars are relative to the largest count in this list, not to a total: counts of 12 and 3 fill
    // the whole track and a quarter of it.
    int max = 0;
    for (const ProjectCompletedStat& project : projects)
        max = std::max(max, project.count);
    QList<KeyedWidget> entries;
    for (const ProjectCompletedStat& project : projects) {
        // Completed tasks without a project count towards the inbox and open it.
        const QString target = project.projectId ? QStringLiteral("/projects/") + *project.projectId : QStringLiteral("/inbox");
        const auto open = [this, target] { m_scope.read(appRouterProvider)->go(target); };
        // The name is part of the key because a row cannot change its label: a renamed project
        // needs a new row. The target in front keeps two projects with the same name apart.
        entries.append(distributionEntry(target + QLatin1Char('\n') + project.name, project.name, project.count, max, open,
                                         target));
    }
    m_projectRows->show(entries);
}

void ProductivityStatsView::showTopLabels()
{
    const auto& labels = m_stats->topLabels;
    m_noLabels->setVisible(labels.isEmpty());
    // The statistics name labels without an id, while the route needs one, so the ids come from
    // the lookups by name.
    QHash<QString, QString> idByName;
    // Of two labels with one name, the later in the list wins.
    for (const LabelEntry& label : m_lookups->labels())
        idByName.insert(label.name, label.id);
    int max = 0;
    for (const LabelCompletedStat& label : labels)
        max = std::max(max, label.count);
    QList<KeyedWidget> entries;
    for (const LabelCompletedStat& label : labels) {
        // Stays empty when the lookups have no label of this name. The row then shows its figures
        // but cannot be tapped, until a change of the lookups runs this again and finds the id.
        std::function<void()> onTap;
        QString target;
        if (const auto id = idByName.constFind(label.name); id != idByName.cend()) {
            target = QStringLiteral("/labels/") + *id;
            onTap = [this, target] { m_scope.read(appRouterProvider)->go(target); };
        }
        entries.append(distributionEntry(label.name, QStringLiteral("@") + label.name, label.count, max, onTap, target));
    }
    m_labelRows->show(entries);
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

// Shared by the bars and the heatmap cells. The details get the figures stored at the moment of
// the click.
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
        // An invalid QVariant also reads as false, so only an explicit yes goes on to the reset.
        if (!answer.toBool())
            return;
        try {
            // Does not touch m_stats or the cards; new figures reach the view only through the
            // source and refresh. An exception leaves before the message below, so success is not
            // announced for a reset that threw.
            m_scope.read(settingsControllerProvider)->resetReports();
        } catch (const std::exception& error) {
            qWarning() << "statistics reset failed:" << error.what();
            return;
        }
        AppSnack::show(this, QStringLiteral("Статистика сброшена"));
    });
}

} // namespace korvane
