/*
 * Shows a project's progress in a card whose main parts are built once and then updated in place.
 * Two pieces of state drive it, the latest figures and whether the breakdown is open; changing
 * either ends in refresh, which sets what is visible and hands the figures to the counts and the
 * breakdown. The card is thus either loading, without tasks, or showing progress. Small local
 * widgets draw the bars, take the click on the section toggle and place the section rows.
 */
#include "features/projects/presentation/project_dashboard_card.h"

#include "shared/widgets/app_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/keyed_widgets.h"
#include "shared/widgets/wrap_layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

// A thin bar filled to a ratio; indeterminate while none.
class ProgressLine : public QWidget
{
public:
    explicit ProgressLine(std::optional<double> ratio, QWidget* parent)
        : QWidget(parent)
        , m_ratio(ratio)
    {
        setFixedHeight(6);
    }

    void setRatio(std::optional<double> ratio)
    {
        m_ratio = ratio;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::borderMuted());
        // The radius is half the fixed height of 6, which makes the ends fully round.
        painter.drawRoundedRect(rect(), 3, 3);
        painter.setBrush(AppColors::accent());
        // Without a ratio the fill stands still at 30%, 60 px of a 200 px bar. A ratio of 0 leaves
        // just the track.
        const double ratio = m_ratio.value_or(0.3);
        if (ratio > 0)
            painter.drawRoundedRect(QRectF(0, 0, width() * ratio, height()), 3, 3);
    }

private:
    std::optional<double> m_ratio;
};

// A row that acts as a button. The callback is run without a check, so it must not be empty.
class ClickLine : public QWidget
{
public:
    ClickLine(std::function<void()> onClick, QWidget* parent)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override { m_onClick(); }

private:
    std::function<void()> m_onClick;
};

// The item is returned without a parent, so the layout it goes into has to take it over. Without a
// tone the number has the primary text colour.
QWidget* statItem(int count, const QString& label, std::optional<AppColorToken> tone)
{
    auto* item = new QWidget;
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    AppTextStyle bold = AppTextStyles::bodySmall();
    bold.font.setWeight(QFont::Bold);
    auto* number = new AppLabel(QString::number(count), bold, item);
    number->setTone(tone.value_or(AppColorToken::TextPrimary));
    auto* text = new AppLabel(label, AppTextStyles::bodySmall(), item);
    text->setTone(AppColorToken::TextMuted);
    row->addWidget(number);
    row->addWidget(text);
    return item;
}

// Lays the breakdown's rows in one or two columns by the width it gets.
class BreakdownGrid : public QWidget
{
public:
    explicit BreakdownGrid(QWidget* parent)
        : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The same rows need a different height in one column than in two, so the surrounding
        // layout has to ask for the height by width.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Its rows are plain text: new ones replace them when the figures change.
    void setRows(const QList<std::pair<QString, int>>& rows)
    {
        // Equal rows keep their widgets, which spares a rebuild on each refresh that changes other
        // figures.
        if (rows == m_shown)
            return;
        m_shown = rows;
        // The old widgets go at once, so their pointers must leave the list before placeRows walks
        // it.
        qDeleteAll(m_rows);
        m_rows.clear();
        for (const auto& [name, count] : rows) {
            auto* row = new QWidget(this);
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* label = new AppLabel(name, AppTextStyles::bodySmall(), row);
            label->setTone(AppColorToken::TextSecondary);
            // Lets a long name give way below its text width, so that the count beside it keeps
            // its room.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            layout->addWidget(label, 1);
            AppTextStyle bold = AppTextStyles::bodySmall();
            bold.font.setWeight(QFont::Bold);
            layout->addWidget(new AppLabel(QString::number(count), bold, row));
            m_rows.append(row);
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            row->show();
        }
        // New rows alone bring no resize event, so they are placed here; updateGeometry then has
        // the layout ask for the height again.
        placeRows();
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int columns = ProjectDashboardCard::breakdownColumns(width);
        // Rounds up: 5 rows at a width of 600 make 2 columns and 3 lines, 78 px high; at 400 they
        // make 1 column and 130 px.
        const int rows = int((m_rows.size() + columns - 1) / columns);
        return rows * kRowHeight;
    }
    // 400 is below the two-column width, so the hint is the height of a single column.
    QSize sizeHint() const override { return {400, heightForWidth(400)}; }

protected:
    void resizeEvent(QResizeEvent*) override { placeRows(); }

private:
    void placeRows()
    {
        const int columns = ProjectDashboardCard::breakdownColumns(width());
        // Rows fill from left to right, then down, with 12 px between columns. At a width of 600
        // each is 294 wide, and the fourth lands at x = 306, y = 26.
        const int rowWidth = columns == 2 ? (width() - 12) / 2 : width();
        for (int i = 0; i < m_rows.size(); ++i)
            m_rows[i]->setGeometry((i % columns) * (rowWidth + 12), (i / columns) * kRowHeight, rowWidth, kRowHeight);
    }

    static constexpr int kRowHeight = 26;
    // The figures behind the present widgets, kept for the comparison in setRows.
    QList<std::pair<QString, int>> m_shown;
    QList<QWidget*> m_rows;
};

} // namespace

ProjectDashboardCard::ProjectDashboardCard(std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("projectDashboard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 10, 12);
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    outer->addWidget(content);
    m_loading = new ProgressLine(std::nullopt, content);
    column->addWidget(m_loading);
    // Has to run before m_top is added to the column, as it creates that widget; buildBreakdown
    // does the same for m_toggle and m_breakdown.
    buildTop(content);
    column->addWidget(m_top);
    m_progress = new ProgressLine(0.0, content);
    column->addWidget(m_progress);
    m_counts = new QWidget(content);
    auto* wrap = new WrapLayout(m_counts, 14);
    m_countItems = std::make_unique<KeyedWidgets>(wrap);
    column->addWidget(m_counts);
    buildBreakdown(content);
    column->addWidget(m_toggle);
    column->addWidget(m_breakdown);
    // Comes last because it touches every part. With no figures yet, it leaves the card in its
    // loading state.
    refresh();
}

// Defined here, where KeyedWidgets is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
ProjectDashboardCard::~ProjectDashboardCard() = default;

void ProjectDashboardCard::setStats(const std::optional<ProjectDashboardStats>& stats)
{
    if (stats == m_stats)
        return;
    m_stats = stats;
    refresh();
}

void ProjectDashboardCard::toggleBreakdown()
{
    m_breakdownOpen = !m_breakdownOpen;
    refresh();
}

// Follows the same conditions as showCounts, so a count added to one belongs in the other too.
// With 3 open, 1 overdue and the rest zero, it gives two strings.
QStringList ProjectDashboardCard::countItems() const
{
    QStringList items;
    if (!m_stats)
        return items;
    items.append(QString::number(m_stats->openCount) + QStringLiteral(" открыто"));
    if (m_stats->overdueCount > 0)
        items.append(QString::number(m_stats->overdueCount) + QStringLiteral(" просрочено"));
    if (m_stats->dueTodayCount > 0)
        items.append(QString::number(m_stats->dueTodayCount) + QStringLiteral(" сегодня"));
    if (m_stats->noDateCount > 0)
        items.append(QString::number(m_stats->noDateCount) + QStringLiteral(" без срока"));
    return items;
}

void ProjectDashboardCard::buildTop(QWidget* content)
{
    m_top = new QWidget(content);
    auto* top = new QHBoxLayout(m_top);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);
    AppTextStyle title = AppTextStyles::bodySmall();
    title.font.setWeight(QFont::DemiBold);
    // This title and the "Нет задач" label both stretch, and refresh shows at most one of them, so
    // they take the same place and push the rest to the right.
    m_title = new AppLabel(QStringLiteral("Прогресс"), title, m_top);
    top->addWidget(m_title, 1);
    auto* none = new AppLabel(QStringLiteral("Нет задач"), AppTextStyles::bodySmall(), m_top);
    none->setTone(AppColorToken::TextMuted);
    m_none = none;
    top->addWidget(m_none, 1);
    auto* fraction = new AppLabel(QString(), AppTextStyles::bodySmall(), m_top);
    fraction->setObjectName(QStringLiteral("dashboardFraction"));
    fraction->setTone(AppColorToken::TextSecondary);
    m_fraction = fraction;
    top->addWidget(m_fraction);
    AppTextStyle percentStyle = AppTextStyles::bodySmall();
    percentStyle.font.setWeight(QFont::Bold);
    auto* percent = new AppLabel(QString(), percentStyle, m_top);
    percent->setObjectName(QStringLiteral("dashboardPercent"));
    percent->setTone(AppColorToken::Accent);
    m_percent = percent;
    top->addWidget(m_percent);
    auto* close = new QToolButton(m_top);
    close->setObjectName(QStringLiteral("dashboardClose"));
    close->setToolTip(QStringLiteral("Скрыть прогресс"));
    close->setAutoRaise(true);
    close->setIcon(appQIcon(AppIcon::Close, AppColors::textMuted(), 14));
    // The button hides nothing itself: the card stays until the owner reacts to the callback.
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    top->addWidget(close);
}

void ProjectDashboardCard::buildBreakdown(QWidget* content)
{
    m_toggle = new ClickLine([this] { toggleBreakdown(); }, content);
    m_toggle->setObjectName(QStringLiteral("dashboardBreakdownToggle"));
    auto* row = new QHBoxLayout(m_toggle);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_chevron = new QLabel(m_toggle);
    // The icon's size from the start: a label measures a line of the app's text until
    // polished with its icon, and the card then shrank a pixel turns after its figures
    // came, moving and repainting the page below it (a board's columns with it).
    m_chevron->setFixedSize(14, 14);
    row->addWidget(m_chevron);
    auto* label = new AppLabel(QStringLiteral("По секциям"), AppTextStyles::bodySmall(), m_toggle);
    label->setTone(AppColorToken::TextSecondary);
    row->addWidget(label);
    row->addStretch(1);
    m_breakdown = new BreakdownGrid(content);
    m_breakdown->setObjectName(QStringLiteral("dashboardBreakdown"));
}

void ProjectDashboardCard::refresh()
{
    m_loading->setVisible(!m_stats);
    m_top->setVisible(m_stats.has_value());
    // Also 0 while loading, which is why m_none checks for figures as well. With 3 open and 5
    // completed the total is 8 and the fraction reads "5 / 8".
    const int total = m_stats ? m_stats->openCount + m_stats->completedCount : 0;
    // The casts give the braced list one element type, as it mixes QWidget and QLabel pointers.
    for (QWidget* part : {m_title, static_cast<QWidget*>(m_fraction), static_cast<QWidget*>(m_percent), m_progress, m_counts})
        part->setVisible(total > 0);
    m_none->setVisible(m_stats && total == 0);
    // showBreakdown needs figures and is not reached without them, so its two parts are hidden
    // here.
    if (!m_stats) {
        m_toggle->hide();
        m_breakdown->hide();
        return;
    }
    const ProjectDashboardStats& stats = *m_stats;
    // In a project without tasks these parts are hidden and keep their old contents until the
    // total rises above zero.
    if (total > 0) {
        m_fraction->setText(QString::number(stats.completedCount) + QStringLiteral(" / ") + QString::number(total));
        m_percent->setText(QString::number(stats.completionPercent()) + QLatin1Char('%'));
        // Held as a plain QWidget because ProgressLine is known only in this source file; the
        // constructor creates it as one, which makes the cast valid.
        static_cast<ProgressLine*>(m_progress)->setRatio(stats.completionRatio());
        showCounts(stats);
    }
    showBreakdown(stats);
}

void ProjectDashboardCard::showCounts(const ProjectDashboardStats& stats)
{
    QList<KeyedWidget> items;
    const auto add = [&items](const QString& key, int count, const QString& label, std::optional<AppColorToken> tone) {
        // The builder copies its values, so it does not depend on this call's locals. The fixed
        // key names the same count from one set of figures to the next.
        items.append({key, count, [count, label, tone] { return statItem(count, label, tone); }});
    };
    // The open count is listed even at zero; the others appear only above zero.
    add(QStringLiteral("open"), stats.openCount, QStringLiteral("открыто"), std::nullopt);
    if (stats.overdueCount > 0)
        add(QStringLiteral("overdue"), stats.overdueCount, QStringLiteral("просрочено"), AppColorToken::Danger);
    if (stats.dueTodayCount > 0)
        add(QStringLiteral("today"), stats.dueTodayCount, QStringLiteral("сегодня"), AppColorToken::Info);
    if (stats.noDateCount > 0)
        add(QStringLiteral("undated"), stats.noDateCount, QStringLiteral("без срока"), std::nullopt);
    m_countItems->show(items);
}

void ProjectDashboardCard::showBreakdown(const ProjectDashboardStats& stats)
{
    // A project with sections gets the toggle even when none of them has open tasks; one without
    // needs at least one unsectioned task.
    const bool sectioned = !stats.sections.isEmpty() || stats.unsectionedCount > 0;
    m_toggle->setVisible(sectioned);
    m_chevron->setPixmap(appQIcon(m_breakdownOpen ? AppIcon::ChevronDown : AppIcon::ChevronRight, AppColors::textMuted(), 14)
                             .pixmap(14, 14));
    m_breakdown->setVisible(sectioned && m_breakdownOpen);
    // A closed breakdown keeps its older rows. Opening it goes through refresh, which brings them
    // up to date before they are seen.
    if (!sectioned || !m_breakdownOpen)
        return;
    QList<std::pair<QString, int>> rows;
    for (const ProjectDashboardSectionStats& section : stats.sections)
        rows.append({section.name, section.openCount});
    // Tasks outside any section come last, in a row of their own: one section with 4 open tasks
    // and 2 unsectioned ones make two rows.
    if (stats.unsectionedCount > 0)
        rows.append({QStringLiteral("Без секции"), stats.unsectionedCount});
    static_cast<BreakdownGrid*>(m_breakdown)->setRows(rows);
}

void ProjectDashboardCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    QColor fill = AppColors::surface();
    // Slightly translucent, so that what lies behind the card shows through a little.
    fill.setAlphaF(0.92);
    painter.fillPath(frame, fill);
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.drawPath(frame);
}

} // namespace korvane
