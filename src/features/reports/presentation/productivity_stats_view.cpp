#include "features/reports/presentation/productivity_stats_view.h"

#include "features/reports/application/reports_lookups.h"
#include "shared/widgets/confirm_dialog.h"
#include "features/reports/application/activity_event_renderer.h"
#include "features/reports/application/productivity_stats_providers.h"
#include "features/reports/application/stats_range.h"
#include "shared/util/russian_plural.h"
#include "features/reports/presentation/activity_heatmap.h"
#include "features/reports/presentation/activity_badge_icon.h"
#include "features/reports/presentation/spark_bars.h"
#include "features/reports/presentation/stat_detail_sheet.h"
#include "features/reports/presentation/stats_panel.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/application/settings_providers.h"
#include "features/navigation/application/app_router.h"
#include "features/shell/application/window_providers.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "database/database_providers.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/local_date_time.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/error_view.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/skeleton_box.h"
#include "shared/util/russian_locale.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kWideCards = 720;

QString shortDate(const QDate& day)
{
    return russianLocale().toString(day, QStringLiteral("d MMM"));
}

// A number card: title with a chevron, the value large, a muted subtitle.
class StatCard : public QWidget
{
public:
    StatCard(const QString& name, const QString& title, int value, const QString& subtitle, AppColorToken valueTone,
             std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_title(title)
        , m_value(QString::number(value))
        , m_subtitle(subtitle)
        , m_tone(valueTone)
        , m_onTap(std::move(onTap))
    {
        setObjectName(name);
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setMinimumHeight(112);
    }

    QString valueText() const { return m_value; }
    QString subtitle() const { return m_subtitle; }
    AppColorToken valueTone() const { return m_tone; }
    void tap() { m_onTap(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::borderMuted(), 1));
        painter.setBrush(underMouse() ? AppColors::surfaceHover() : AppColors::bgElevated());
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const AppTextStyle caption = AppTextStyles::caption();
        painter.setFont(caption.font);
        painter.setPen(caption.color());
        painter.drawText(QRect(16, 14, width() - 48, caption.lineHeightPx()), Qt::AlignLeft | Qt::AlignVCenter, m_title);
        paintAppIcon(painter, AppIcon::ChevronRight, QRectF(width() - 32, 13, 16, 16), AppColors::textMuted());
        QFont big = AppTextStyles::display().font;
        big.setPixelSize(AppTextStyles::scaled(30));
        big.setWeight(QFont::Bold);
        painter.setFont(big);
        painter.setPen(AppColors::color(m_tone));
        const int valueTop = 14 + caption.lineHeightPx() + 6;
        const int valueHeight = QFontMetrics(big).height();
        painter.drawText(QRect(16, valueTop, width() - 32, valueHeight), Qt::AlignLeft | Qt::AlignVCenter, m_value);
        const AppTextStyle small = AppTextStyles::bodySmall();
        painter.setFont(small.font);
        painter.setPen(AppColors::textMuted());
        painter.drawText(QRect(16, valueTop + valueHeight + 2, width() - 32, small.lineHeightPx()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(small.font).elidedText(m_subtitle, Qt::ElideRight, width() - 32));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->position().toPoint()))
            tap();
    }

private:
    QString m_title;
    QString m_value;
    QString m_subtitle;
    AppColorToken m_tone;
    std::function<void()> m_onTap;
};

// "7д", "30д", "90д": the accent on a 16 % accent fill when chosen.
class RangeChip : public QWidget
{
public:
    RangeChip(int days, bool selected, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_label(QString::number(days) + QStringLiteral("д"))
        , m_selected(selected)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("range%1").arg(days));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(m_label);
        setFixedSize(44, 28);
    }

    bool isSelected() const { return m_selected; }
    void tap() { m_onTap(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = AppTextStyles::bodySmall().font;
        font.setWeight(m_selected ? QFont::Bold : QFont::Medium);
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(AppColors::accent(), 0.16));
            painter.drawRoundedRect(QRectF(rect()), 14, 14);
        }
        painter.setFont(font);
        painter.setPen(m_selected ? AppColors::accent() : AppColors::textMuted());
        painter.drawText(rect(), Qt::AlignCenter, m_label);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->position().toPoint()))
            tap();
    }

private:
    QString m_label;
    bool m_selected;
    std::function<void()> m_onTap;
};

// A label over a thin bar filled to its share, with the count at the end.
class DistributionRow : public QWidget
{
public:
    DistributionRow(const QString& label, int count, int max, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_label(label)
        , m_count(count)
        , m_max(max)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("distributionRow"));
        setAccessibleName(label);
        if (m_onTap)
            setCursor(Qt::PointingHandCursor);
        setFixedHeight(AppTextStyles::body().lineHeightPx() + 4 + 5 + 12);
    }

    QString label() const { return m_label; }
    bool isTappable() const { return static_cast<bool>(m_onTap); }
    void tap()
    {
        if (m_onTap)
            m_onTap();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont countFont = AppTextStyles::body().font;
        countFont.setWeight(QFont::DemiBold);
        const QString count = QString::number(m_count);
        const int countWidth = QFontMetrics(countFont).horizontalAdvance(count);
        const int left = width() - countWidth - 12;
        const int lineHeight = AppTextStyles::body().lineHeightPx();
        painter.setFont(AppTextStyles::body().font);
        painter.setPen(AppColors::textPrimary());
        painter.drawText(QRect(0, 4, left, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(painter.font()).elidedText(m_label, Qt::ElideRight, left));
        const QRectF track(0, 4 + lineHeight + 4, left, 5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::surface());
        painter.drawRoundedRect(track, 2.5, 2.5);
        if (m_max > 0 && m_count > 0) {
            painter.setBrush(AppColors::accent());
            painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * m_count / m_max, 5), 2.5, 2.5);
        }
        painter.setFont(countFont);
        painter.setPen(AppColors::textSecondary());
        painter.drawText(QRect(left + 12, 4, countWidth, static_cast<int>(track.bottom()) - 4), Qt::AlignRight | Qt::AlignVCenter,
                         count);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->position().toPoint()))
            tap();
    }

private:
    QString m_label;
    int m_count;
    int m_max;
    std::function<void()> m_onTap;
};

QWidget* cardSkeleton()
{
    auto* card = new StatsPanel(QString());
    auto* column = card->body();
    column->setSpacing(6);
    column->addWidget(new SkeletonBox(72, 10));
    column->addWidget(new SkeletonBox(48, 30));
    column->addWidget(new SkeletonBox(112, 12));
    return card;
}

QWidget* panelSkeleton(int lines)
{
    auto* panel = new StatsPanel(QString());
    panel->body()->setSpacing(8);
    panel->body()->addWidget(new SkeletonBox(120, 16));
    for (int i = 0; i < lines; ++i) {
        auto* line = new SkeletonBox(i % 2 == 0 ? 2000 : 220, 14);
        line->setSizePolicy(i % 2 == 0 ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
        panel->body()->addWidget(line, 0, Qt::AlignLeft);
    }
    return panel;
}

QWidget* statsSkeleton(bool wide)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(16);
    auto* cards = new QGridLayout;
    cards->setSpacing(wide ? 12 : 8);
    for (int i = 0; i < 4; ++i)
        cards->addWidget(cardSkeleton(), wide ? 0 : i, wide ? i : 0);
    column->addLayout(cards);
    column->addWidget(panelSkeleton(7));
    column->addWidget(panelSkeleton(4));
    column->addStretch(1);
    return page;
}

QList<StatTaskRowData> completedRows(const QList<CompletedTaskRef>& refs, bool alwaysTime)
{
    const QDate today = QDate::currentDate();
    QList<StatTaskRowData> rows;
    for (const CompletedTaskRef& ref : refs) {
        const QString meta = alwaysTime || ref.completedAt.date() == today
            ? QStringLiteral("выполнено в ") + ref.completedAt.toString(QStringLiteral("HH:mm"))
            : QStringLiteral("выполнено ") + shortDate(ref.completedAt.date());
        rows.append({ref.task(), meta, true});
    }
    return rows;
}

} // namespace

QString streakWords(int streak)
{
    return russianPlural(streak, QStringLiteral("день подряд"), QStringLiteral("дня подряд"), QStringLiteral("дней подряд"));
}

QString overdueMeta(const std::optional<QDateTime>& due, const QDate& today)
{
    if (!due)
        return QStringLiteral("без даты");
    const qint64 days = due->date().daysTo(today);
    QString suffix;
    if (days == 1)
        suffix = QStringLiteral(", вчера");
    else if (days > 1)
        suffix = QStringLiteral(", ") + QString::number(days) + QStringLiteral(" ")
            + russianPlural(days, QStringLiteral("день"), QStringLiteral("дня"), QStringLiteral("дней")) + QStringLiteral(" назад");
    return QStringLiteral("срок ") + shortDate(due->date()) + suffix;
}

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
    m_pages->addWidget(new ErrorView(QStringLiteral("Не удалось загрузить данные. Попробуйте позже.")));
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
        chips->addWidget(new RangeChip(days, m_range->days() == days, [range = m_range, days] { range->setDays(days); }, selector));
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
    if (!m_stats)
        return;
    showStatDetailSheet(this, m_scope, QStringLiteral("Выполнено сегодня"),
                        QStringLiteral("Задачи, которые вы завершили сегодня. Нажмите, чтобы открыть."),
                        completedRows(m_stats->completedTodayTasks, false), QStringLiteral("Пока ничего не выполнено"));
}

void ProductivityStatsView::openWeek()
{
    if (!m_stats)
        return;
    showStatDetailSheet(this, m_scope, QStringLiteral("Выполнено за неделю"),
                        QStringLiteral("Задачи, завершённые с начала недели. Нажмите, чтобы открыть."),
                        completedRows(m_stats->completedThisWeekTasks, false), QStringLiteral("Пока ничего не выполнено"));
}

void ProductivityStatsView::openDay(const QDate& day)
{
    if (!m_stats)
        return;
    showStatDetailSheet(this, m_scope, QStringLiteral("Выполнено ") + ActivityEventRenderer::dayMonth(day),
                        QStringLiteral("Задачи, завершённые в этот день. Нажмите, чтобы открыть."),
                        completedRows(m_stats->completedByDay.value(day), true), QStringLiteral("В этот день ничего не выполнено"));
}

void ProductivityStatsView::openOverdue()
{
    if (!m_stats)
        return;
    const QDate today = QDate::currentDate();
    QList<StatTaskRowData> rows;
    for (const TaskEntry& task : m_stats->overdueTasks)
        rows.append({task, overdueMeta(task.dueDate, today), false});
    std::optional<StatDetailAction> action;
    if (!rows.isEmpty()) {
        const QList<TaskEntry> tasks = m_stats->overdueTasks;
        QPointer<ProductivityStatsView> self(this);
        action = StatDetailAction{QStringLiteral("Перенести всё на сегодня"), [self, tasks, today, scope = &m_scope] {
                                      auto controller = scope->read(taskControllerProvider);
                                      QStringList ids;
                                      for (const TaskEntry& task : tasks)
                                          ids << task.id;
                                      controller->rescheduleTasks(ids, localDateTime(today, QTime(0, 0)));
                                      if (!self)
                                          return;
                                      AppSnack::undo(self, QStringLiteral("Просроченные задачи перенесены на сегодня"),
                                                     [controller, tasks] {
                                                         for (const TaskEntry& task : tasks)
                                                             controller->setDueDate(task.id, task.dueDate);
                                                     });
                                  }};
    }
    showStatDetailSheet(
        this, m_scope, QStringLiteral("Просроченные задачи"),
        QStringLiteral("Открытые задачи, у которых дата раньше сегодняшней. Это не штраф - просто напоминание разобрать "
                       "накопившееся. Перенесите их на сегодня или другой день."),
        rows, QStringLiteral("Просроченных задач нет 🎉"), action);
}

void ProductivityStatsView::openStreakInfo()
{
    if (!m_stats)
        return;
    const int streak = m_stats->streak;
    const int today = m_stats->completedToday;
    showModalDialog(this, [streak, today](ModalRoute& route) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("streakInfo"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 16, 24, 20);
        column->setSpacing(12);
        column->addWidget(new AppLabel(QStringLiteral("Серия: ") + QString::number(streak) + QStringLiteral(" ")
                                           + streakWords(streak),
                                       AppTextStyles::taskTitle(), content));
        auto* text = new AppLabel(QStringLiteral("Серия - это сколько дней подряд вы завершали хотя бы одну задачу "
                                                 "(включая повторяющиеся). Сегодня выполнено: ")
                                      + QString::number(today)
                                      + QStringLiteral(". Заверши хотя бы одну задачу сегодня, чтобы серия не прервалась."),
                                  AppTextStyles::body(), content);
        text->setWordWrap(true);
        column->addWidget(text);
        auto* ok = new AppButton(QStringLiteral("Понятно"), AppButtonVariant::Primary, content);
        ok->setObjectName(QStringLiteral("streakOk"));
        column->addWidget(ok, 0, Qt::AlignRight);
        QObject::connect(ok, &AppButton::clicked, content, [&route] { route.close(true); });
        return content;
    });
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
