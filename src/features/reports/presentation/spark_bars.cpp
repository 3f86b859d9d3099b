/*
 * Paints a count per day as animated bars and reports a click on a bar as its date. The
 * constructor fixes the series, the maximum and the start height of each bar, then a single
 * animation moves m_progress from 0 to 1. Painting blends start and target height by that value,
 * so the bars move together and there is no state per bar beyond m_from. Clicks and tooltips share
 * the index mapping of barAt().
 */
#include "features/reports/presentation/spark_bars.h"

#include "features/reports/application/activity_event_renderer.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_motion.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/russian_locale.h"

#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVariantAnimation>

namespace korvane {

SparkBars::SparkBars(QList<DailyCompletedStat> series, QHash<QDate, qreal> shownHeights,
                     std::function<void(const QDate&)> onDay, QWidget* parent)
    : QWidget(parent)
    , m_series(std::move(series))
    , m_onDay(std::move(onDay))
{
    setObjectName(QStringLiteral("rangeBars"));
    for (const DailyCompletedStat& day : m_series)
        m_max = std::max(m_max, day.count);
    // A day missing from shownHeights starts at 0. As even a day without tasks ends at 4, such a
    // bar counts as changed and grows.
    bool changed = false;
    for (const DailyCompletedStat& day : m_series) {
        m_from.append(shownHeights.value(day.day, 0));
        changed = changed || m_from.last() != barHeight(day.count, m_max);
    }
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    // From 32 days on the width follows the series, for example 40 days × 13 = 520 px. Shorter
    // series stretch over the width they are given.
    if (scrolling())
        setFixedWidth(static_cast<int>(m_series.size()) * kScrollingBarWidth);
    const int duration = AppMotion::of(kGrowMs);
    // Otherwise m_progress keeps its default of 1, so the first paint already shows the final
    // heights.
    if (changed && duration > 0) {
        m_progress = 0;
        m_grow = new QVariantAnimation(this);
        m_grow->setDuration(duration);
        m_grow->setStartValue(0.0);
        m_grow->setEndValue(1.0);
        m_grow->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_progress = value.toReal();
            update();
        });
        m_grow->start();
    }
}

qreal SparkBars::barHeight(int count, int max)
{
    // The base of 4 keeps an empty day visible. With max 8, count 2 gives 4 + 21.5 = 25.5 and
    // count 8 gives 90. The check on max avoids dividing by zero when no day has a task.
    return 4 + (max > 0 ? 86.0 * count / max : 0);
}

int SparkBars::barAt(int x) const
{
    if (m_series.isEmpty() || width() <= 0)
        return -1;
    // Integer division picks the column: at 700 px with 7 days, x 250 gives 1750 / 700 = 2. x 700
    // would give 7, so the clamp returns the last bar, 6.
    return std::clamp(static_cast<int>(x * m_series.size() / width()), 0, static_cast<int>(m_series.size()) - 1);
}

QString SparkBars::labelOf(int i) const
{
    // A dense chart labels bars 0, 7, 14 and so on, and an empty string means no label.
    if (dense() && i % 7 != 0)
        return {};
    const QDate day = m_series[i].day;
    return dense() ? day.toString(QStringLiteral("d/MM")) : russianLocale().dayName(day.dayOfWeek(), QLocale::ShortFormat);
}

QHash<QDate, qreal> SparkBars::targetHeights() const
{
    QHash<QDate, qreal> heights;
    for (const DailyCompletedStat& day : m_series)
        heights.insert(day.day, barHeight(day.count, m_max));
    return heights;
}

qreal SparkBars::shownHeight(int i) const
{
    const qreal target = barHeight(m_series[i].count, m_max);
    // From 25.5 to 90 at progress 0.5 this gives 57.75. m_from must stay parallel to m_series.
    return m_from[i] + (target - m_from[i]) * m_progress;
}

bool SparkBars::isGrowing() const
{
    return m_grow && m_grow->state() == QAbstractAnimation::Running;
}

void SparkBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal column = static_cast<qreal>(width()) / std::max<qsizetype>(m_series.size(), 1);
    const qreal margin = dense() ? 1 : 2;
    const AppTextStyle caption = AppTextStyles::caption();
    const int labelTop = height() - 14;
    // At height 130 labels start at 116 and bars stand on 112. The tallest bar, 90, then tops out
    // at 22, which leaves space for the count above it.
    const int barBottom = labelTop - 4;
    for (int i = 0; i < m_series.size(); ++i) {
        const int count = m_series[i].count;
        const qreal height = shownHeight(i);
        const QRectF bar(i * column + margin, barBottom - height, column - 2 * margin, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(count > 0 ? AppColors::accent() : AppColors::borderMuted());
        // Half the shorter side caps the radius, so a 4 px bar gets at most 2 instead of 6.
        const qreal radius = std::min<qreal>(6, std::min(bar.width(), bar.height()) / 2);
        painter.drawRoundedRect(bar, radius, radius);
        painter.setFont(caption.font);
        painter.setPen(caption.color());
        if (!dense() && count > 0)
            painter.drawText(QRectF(i * column, bar.top() - 2 - caption.lineHeightPx(), column, caption.lineHeightPx()),
                             Qt::AlignCenter, QString::number(count));
        const QString label = labelOf(i);
        if (!label.isEmpty()) {
            QFont font = caption.font;
            // A dense label may run across the six unlabelled columns after its own.
            const qreal room = dense() ? 7 * column : column;
            const int needed = QFontMetrics(font).horizontalAdvance(label);
            // Shrinks the font in proportion: a 40 px label in 30 px of room takes a 12 px font to
            // 9. Below 7 px it stops shrinking.
            if (needed > room && room > 0)
                font.setPixelSize(std::max(7, static_cast<int>(font.pixelSize() * room / needed)));
            painter.setFont(font);
            const QRectF slot = dense() ? QRectF(i * column, labelTop, room, 14) : QRectF(i * column, labelTop, column, 14);
            painter.drawText(slot, dense() ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter, label);
        }
    }
}

void SparkBars::mouseReleaseEvent(QMouseEvent* event)
{
    const int i = barAt(static_cast<int>(event->position().x()));
    // barAt() gives -1 for an empty series, and the callback may be empty too.
    if (i >= 0 && m_onDay)
        m_onDay(m_series[i].day);
}

bool SparkBars::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int i = barAt(help->pos().x());
        if (i >= 0)
            QToolTip::showText(help->globalPos(),
                               ActivityEventRenderer::dayMonth(m_series[i].day) + QStringLiteral(": ")
                                   + QString::number(m_series[i].count),
                               this);
        // Reported as handled even without a bar under the pointer, so the base class does not
        // process the tooltip as well.
        return true;
    }
    return QWidget::event(event);
}

} // namespace korvane
