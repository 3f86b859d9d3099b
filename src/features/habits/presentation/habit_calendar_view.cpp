/*
 * Draws a habit's days as a grid with one column per week and one row per weekday, and wraps it in
 * a horizontal scroll area. setData stores the values and the day that fixes the columns, then
 * schedules a repaint; paintEvent draws from that stored state alone. The scroll helper follows
 * the end of the range through the bar's signals, so a change of width needs no call from outside.
 */
#include "features/habits/presentation/habit_calendar_view.h"

#include "features/habits/domain/date_key.h"
#include "features/habits/presentation/habit_detail_rules.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace korvane {

HabitCalendarView::HabitCalendarView(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(headerHeight() + 7 * kCell);
}

void HabitCalendarView::setData(const HabitValues& completion, const QDate& today, const QColor& colour)
{
    // Unchanged data returns early and costs no repaint.
    if (completion == m_completion && today == m_today && colour == m_colour)
        return;
    m_completion = completion;
    m_colour = colour;
    // The columns depend on the date alone, so new marks or a new colour leave the width as it is.
    // Twenty weeks take 20 * 26 + 8 + 26 = 554 pixels: the cells, a gap and the weekday names.
    if (today != m_today) {
        m_today = today;
        m_mondays = habitCalendarMondays(today);
        setFixedWidth(int(m_mondays.size()) * kCell + 8 + kCell);
    }
    update();
}

void HabitCalendarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = AppTextStyles::baseFont();
    font.setPixelSize(10);
    painter.setFont(font);
    for (int c = 0; c < m_mondays.size(); ++c) {
        const int x = c * kCell;
        painter.setPen(AppColors::textMuted());
        // The heading box spans four cells, so a text wider than its own column can run on over
        // the next ones.
        painter.drawText(QRect(x + 1, 0, kCell * 4, headerHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                         habitCalendarHeading(c, m_mondays[c]));
        for (int d = 0; d < 7; ++d) {
            const QDate day = m_mondays[c].addDays(d);
            const QRectF cell(x + 1, headerHeight() + d * kCell + 1, 24, 24);
            const bool done = m_completion.value(dateKeyFor(day), 0.0) > 0;
            painter.setPen(Qt::NoPen);
            painter.setBrush(done ? m_colour : AppColors::surfaceHover());
            painter.drawRoundedRect(cell, 6, 6);
            QColor digits = done ? AppColors::bg() : AppColors::textSecondary();
            // The current week is drawn to its end, so days after today appear too; their digits
            // are faded unless they are marked done.
            if (!done && day > m_today) {
                digits = AppColors::textMuted();
                digits.setAlphaF(0.45f);
            }
            painter.setPen(digits);
            painter.drawText(cell, Qt::AlignCenter, QString::number(day.day()));
        }
    }
    const int labelsX = int(m_mondays.size()) * kCell + 8;
    painter.setPen(AppColors::textMuted());
    for (int d = 0; d < 7; ++d)
        painter.drawText(QRect(labelsX, headerHeight() + d * kCell, kCell, kCell), Qt::AlignCenter, habitWeekdayName(d + 1));
}

QScrollArea* makeHabitCalendarScroll(HabitCalendarView* calendar)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(calendar);
    // The extra 14 pixels make room for the horizontal bar, since vertical scrolling is switched
    // off.
    scroll->setFixedHeight(calendar->height() + 14);
    QScrollBar* bar = scroll->horizontalScrollBar();
    // Shared by both handlers, which outlive this function. It starts true so that the first range
    // change moves to the end.
    auto atEnd = std::make_shared<bool>(true);
    QObject::connect(bar, &QScrollBar::valueChanged, scroll, [bar, atEnd](int value) { *atEnd = value == bar->maximum(); });
    // The flag still describes the position in the old range here, so a view that was at the end
    // moves to the new maximum.
    QObject::connect(bar, &QScrollBar::rangeChanged, scroll, [bar, atEnd](int, int maximum) {
        if (*atEnd)
            bar->setValue(maximum);
    });
    return scroll;
}

} // namespace korvane
