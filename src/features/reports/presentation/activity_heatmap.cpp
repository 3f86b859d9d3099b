/*
 * Draws a year of daily counts as a grid with one column per week and seven rows, framed by
 * weekday names, a legend and a total. The panel's build() makes the label column and grid anew
 * for each data set or cell size, then passes the grid's maximum to the legend so both use the
 * same colour scale. Days are found by position: the index in the list fixes the cell, and
 * painting, clicks and tooltips all go through cellRect(). Resizing may shrink the cells slightly
 * to avoid scrolling, and that work is put off until the layout has settled.
 */
#include "features/reports/presentation/activity_heatmap.h"

#include "features/reports/application/activity_event_renderer.h"
#include "features/reports/domain/heat_scale.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/util/russian_locale.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

namespace {

constexpr int kGap = ActivityHeatmapPanel::kGap;
// Height kept above the cells for month names. The weekday labels and the grid both start their
// rows below it, which keeps the two widgets level.
constexpr int kMonthStrip = 16;

QFont tinyFont()
{
    QFont font = AppTextStyles::caption().font;
    font.setPixelSize(AppTextStyles::scaled(10));
    return font;
}

// Gives 0 for an empty list as well as for a list of days without any completions.
int maxOf(const QList<DailyCompletedStat>& days)
{
    int max = 0;
    for (const DailyCompletedStat& day : days)
        max = std::max(max, day.count);
    return max;
}

// One square; an empty day gets a hairline so it shows on a light panel too.
void paintHeatSquare(QPainter& painter, const QRectF& box, int count, int max, bool isDay)
{
    if (!isDay) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::NoBrush);
        return;
    }
    // The outline is drawn half a pixel inside the box, so the one-pixel line stays within the
    // cell and falls on whole pixels.
    painter.setPen(count > 0 ? QPen(Qt::NoPen) : QPen(AppColors::borderMuted(), 1));
    painter.setBrush(heatColor(count, max));
    painter.drawRoundedRect(count > 0 ? box : box.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

// The abbreviated weekday names of rows 1, 3 and 5, level with the cells.
class WeekdayLabels : public QWidget
{
public:
    WeekdayLabels(QDate firstDay, int cellSize, QWidget* parent)
        : QWidget(parent)
        , m_firstDay(firstDay)
        , m_cellSize(cellSize)
    {
        setFixedSize(22, kMonthStrip + 7 * (cellSize + kGap));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(tinyFont());
        painter.setPen(AppColors::textMuted());
        // The slots are offsets from the first day shown, not fixed weekdays: if that day is a
        // Monday, the names are those of Tuesday, Thursday and Saturday.
        for (const int slot : {1, 3, 5}) {
            const QDate day = m_firstDay.addDays(slot);
            const QString name = russianLocale().dayName(day.dayOfWeek(), QLocale::ShortFormat);
            painter.drawText(QRect(0, kMonthStrip + slot * (m_cellSize + kGap), width(), m_cellSize),
                             Qt::AlignLeft | Qt::AlignVCenter, name);
        }
    }

private:
    QDate m_firstDay;
    int m_cellSize;
};

// "меньше", four sample squares, "больше".
class HeatLegend : public QWidget
{
public:
    HeatLegend(int cellSize, int max, QWidget* parent)
        : QWidget(parent)
        , m_cellSize(cellSize)
        , m_max(max)
    {
        setFixedHeight(std::max(cellSize, AppTextStyles::micro().lineHeightPx()));
    }

    void setMax(int max)
    {
        m_max = max;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppTextStyle micro = AppTextStyles::micro();
        painter.setFont(micro.font);
        const QFontMetrics metrics(micro.font);
        const QString less = QStringLiteral("меньше"), more = QStringLiteral("больше");
        // Four squares with three gaps between them. This must match the number of values
        // heatLegendValues() gives, or the right-hand word is misplaced.
        const int squares = 4 * m_cellSize + 3 * kGap;
        // Works back from the right edge, so the legend is right-aligned: the last word, 4 pixels,
        // the squares, 6 pixels, then the first word.
        int x = width() - metrics.horizontalAdvance(more) - 4 - squares - 6 - metrics.horizontalAdvance(less);
        painter.setPen(micro.color());
        painter.drawText(QRect(x, 0, metrics.horizontalAdvance(less), height()), Qt::AlignVCenter, less);
        x += metrics.horizontalAdvance(less) + 6;
        for (const int value : heatLegendValues(m_max)) {
            paintHeatSquare(painter, QRectF(x, (height() - m_cellSize) / 2.0, m_cellSize, m_cellSize), value, m_max, true);
            x += m_cellSize + kGap;
        }
        // The loop has already added a gap after the last square; this turns it into the 4 pixels
        // counted in the starting position.
        x += 4 - kGap;
        // Set again because paintHeatSquare() changes the painter's pen.
        painter.setPen(micro.color());
        painter.drawText(QRect(x, 0, metrics.horizontalAdvance(more), height()), Qt::AlignVCenter, more);
    }

private:
    int m_cellSize;
    int m_max;
};

} // namespace

QColor heatColor(int count, int max)
{
    const double opacity = heatOpacity(count, max);
    // Zero opacity becomes the plain surface colour rather than a fully transparent accent.
    if (opacity <= 0)
        return AppColors::surface();
    return withOpacity(AppColors::accent(), opacity);
}

// The maximum is taken from the member because the parameter has been moved from by then. Members
// are initialised in declaration order, so m_days must be declared before m_max.
HeatmapGrid::HeatmapGrid(QList<DailyCompletedStat> days, int cellSize, std::function<void(const QDate&)> onDay,
                         QWidget* parent)
    : QWidget(parent)
    , m_days(std::move(days))
    , m_cellSize(cellSize)
    , m_max(maxOf(m_days))
    , m_onDay(std::move(onDay))
{
    setObjectName(QStringLiteral("heatmapGrid"));
    // Without tracking, move events come only while a button is held, and the cursor could not
    // change on hover.
    setMouseTracking(true);
    setFixedSize(sizeHint());
}

QSize HeatmapGrid::sizeHint() const
{
    return {weekCount() * (m_cellSize + kGap), kMonthStrip + 7 * (m_cellSize + kGap)};
}

QRect HeatmapGrid::cellRect(int index) const
{
    // The list runs down each column and then on to the next: index 16 is week 2, row 2, both
    // counted from zero.
    const int week = index / 7;
    const int row = index % 7;
    return {week * (m_cellSize + kGap), kMonthStrip + row * (m_cellSize + kGap), m_cellSize, m_cellSize};
}

// The gaps between cells and the month strip belong to no cell, so points there give nullopt.
std::optional<DailyCompletedStat> HeatmapGrid::dayAt(const QPoint& point) const
{
    for (int i = 0; i < m_days.size(); ++i) {
        if (cellRect(i).contains(point))
            return m_days[i];
    }
    return std::nullopt;
}

void HeatmapGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Month names over the first column of each month's weeks. A name with no room
    // before the next one (the year's first, partly shown month) is left out rather
    // than cut.
    painter.setFont(tinyFont());
    painter.setPen(AppColors::textMuted());
    QList<std::pair<int, QString>> names;
    int previousMonth = 0;
    for (int week = 0; week < weekCount(); ++week) {
        // Looks only at each week's first day, so a month that starts midweek gets its name over
        // the following column. weekCount() must not exceed the days divided by 7, rounded up, or
        // this index runs past the list.
        const QDate first = m_days[week * 7].day;
        if (week == 0 || first.month() != previousMonth)
            names.append({week * (m_cellSize + kGap), russianLocale().standaloneMonthName(first.month(), QLocale::ShortFormat)});
        previousMonth = first.month();
    }
    const QFontMetrics metrics(painter.font());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const auto& [x, name] = names.at(i);
        // Room reaches to the next name, or to the right edge for the last one. With names at 0
        // and 14, the first has 14 pixels and is skipped if its text plus the gap needs more.
        const int room = i + 1 < names.size() ? names.at(i + 1).first - x : width() - x;
        if (metrics.horizontalAdvance(name) + kGap > room)
            continue;
        painter.drawText(QRect(x, 0, room, kMonthStrip), Qt::AlignLeft | Qt::AlignTop, name);
    }
    const int places = weekCount() * 7;
    for (int i = 0; i < places; ++i) {
        // Places after today in the last week stay empty squares.
        const int count = i < m_days.size() ? m_days[i].count : 0;
        paintHeatSquare(painter, QRectF(cellRect(i)), count, m_max, i < m_days.size());
    }
}

void HeatmapGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const auto day = dayAt(event->position().toPoint());
    // Days without completions ignore clicks, and an empty callback is allowed. The hand cursor in
    // event() follows the same count rule, so change the two together.
    if (day && day->count >= 1 && m_onDay)
        m_onDay(day->day);
}

bool HeatmapGrid::event(QEvent* event)
{
    // Tooltips also appear for days with a count of 0, unlike clicks. Over a gap, a tooltip still
    // showing is hidden.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const auto day = dayAt(help->pos()))
            QToolTip::showText(help->globalPos(),
                               russianLocale().toString(day->day, QStringLiteral("d MMMM yyyy")) + QStringLiteral(": ")
                                   + QString::number(day->count),
                               this);
        else
            QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        const auto day = dayAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        setCursor(day && day->count >= 1 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    return QWidget::event(event);
}

// m_cellSize stays the wanted size, while m_shownCellSize is the one in use and may be smaller.
// build() comes last because it fills the label, scroll area and legend created before it.
ActivityHeatmapPanel::ActivityHeatmapPanel(const QList<DailyCompletedStat>& heatmap, int cellSize,
                                           std::function<void(const QDate&)> onDay, QWidget* parent)
    : StatsPanel(QStringLiteral("Год активности"), parent)
    , m_cellSize(cellSize)
    , m_shownCellSize(cellSize)
    , m_onDay(std::move(onDay))
{
    setObjectName(QStringLiteral("heatmapPanel"));
    m_total = new AppLabel(QString(), AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted), this);
    m_total->setObjectName(QStringLiteral("heatmapTotal"));
    setTrailing(m_total);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    m_weekdays = new QWidget(this);
    m_weekdays->setLayout(new QVBoxLayout);
    m_weekdays->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_weekdays, 0, Qt::AlignTop);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    row->addWidget(m_scroll, 1);
    body()->addLayout(row);
    body()->addSpacing(12);
    m_legend = new HeatLegend(cellSize, 0, this);
    body()->addWidget(m_legend);
    build(heatmap);
}

void ActivityHeatmapPanel::setHeatmap(const QList<DailyCompletedStat>& heatmap)
{
    // build() replaces the grid inside the scroll area, so the position is saved before and put
    // back after.
    const int scroll = m_scroll->horizontalScrollBar()->value();
    build(heatmap);
    m_scroll->horizontalScrollBar()->setValue(scroll);
}

QString ActivityHeatmapPanel::totalText() const
{
    return m_total->text();
}

void ActivityHeatmapPanel::build(const QList<DailyCompletedStat>& heatmap)
{
    int total = 0;
    for (const DailyCompletedStat& day : heatmap)
        total += day.count;
    m_total->setText(QStringLiteral("всего ") + QString::number(total));
    // Kept so that a resize can rebuild with the same data. In that case `heatmap` refers to
    // m_heatmap itself, so the member must not be cleared before the argument's last use.
    m_heatmap = heatmap;
    const QDate first = heatmap.isEmpty() ? QDate::currentDate() : heatmap.first().day;
    // Removes the previous label column; deleting a widget also takes it out of its layout.
    qDeleteAll(m_weekdays->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    m_weekdays->layout()->addWidget(new WeekdayLabels(first, m_shownCellSize, m_weekdays));
    m_grid = new HeatmapGrid(heatmap, m_shownCellSize, m_onDay);
    // The scroll area takes ownership of the new grid and deletes the old one, so no other pointer
    // to a grid may be kept across a rebuild.
    m_scroll->setWidget(m_grid);
    // A year that fits has no scroll bar, nor room kept for one.
    const bool fits = m_grid->width() <= m_scroll->width();
    m_scroll->setHorizontalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_scroll->setFixedHeight(m_grid->height() + (fits ? 0 : m_scroll->horizontalScrollBar()->sizeHint().height() + 2));
    // The cast relies on the constructor having created m_legend as a HeatLegend.
    static_cast<HeatLegend*>(m_legend)->setMax(m_grid->maxCount());
}

int ActivityHeatmapPanel::fittingCellSize() const
{
    // At least 1, so an empty heatmap doesn't divide by zero.
    const int weeks = std::max(1, m_grid->weekCount());
    const int fitting = m_scroll->width() / weeks - kGap;
    // Cells never grow and give up at most 2 pixels. For a wanted size of 12, a fitting size of 15
    // gives 12 and 10 gives 10, while 9 goes back to 12 and the year scrolls.
    return fitting >= m_cellSize - 2 ? std::min(m_cellSize, fitting) : m_cellSize;
}

void ActivityHeatmapPanel::resizeEvent(QResizeEvent* event)
{
    StatsPanel::resizeEvent(event);
    // After the layout has given the scroll area its width.
    QTimer::singleShot(0, this, [this] {
        const int cell = fittingCellSize();
        const bool fits = m_grid->width() <= m_scroll->width();
        // Stops the cycle: a rebuild can change the scroll area's height and so cause another
        // resize, which ends here once cell size and scroll bar policy agree with the width.
        if (cell == m_shownCellSize && fits == (m_scroll->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff))
            return;
        // Must be set before setHeatmap(), since build() reads it for the labels and the grid.
        m_shownCellSize = cell;
        setHeatmap(m_heatmap);
    });
}

void ActivityHeatmapPanel::showEvent(QShowEvent* event)
{
    StatsPanel::showEvent(event);
    // Only the first showing jumps to the end; later ones leave the position the user scrolled to.
    if (m_scrolledOnce)
        return;
    m_scrolledOnce = true;
    // Once laid out, show the current week at the end.
    QTimer::singleShot(0, this, [this] {
        m_scroll->horizontalScrollBar()->setValue(m_scroll->horizontalScrollBar()->maximum());
    });
}

} // namespace korvane
