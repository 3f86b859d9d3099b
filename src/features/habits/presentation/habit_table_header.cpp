/*
 * Draws the weekday and day number above the table's day columns. It keeps no days or positions of
 * its own: at each paint it asks the view for the shown days and for the cells of row 0, so both
 * follow the same geometry. The view must therefore outlive it, and whoever changes the view's
 * days has to update the header as well.
 */
#include "features/habits/presentation/habit_table_header.h"

#include "features/habits/presentation/habit_table_layout.h"
#include "features/habits/presentation/habit_table_view.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QPainter>

namespace korvane {

namespace {

QFont boldFont(int pixelSize)
{
    QFont font = AppTextStyles::baseFont();
    font.setPixelSize(AppTextStyles::scaled(pixelSize));
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

HabitTableHeader::HabitTableHeader(HabitTableView* view, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize HabitTableHeader::sizeHint() const
{
    // Uses the same two font sizes as paintEvent; change them together or the text no longer fits
    // the fixed height.
    return {200, QFontMetrics(boldFont(13)).height() + QFontMetrics(boldFont(10)).height() + 4};
}

void HabitTableHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFont weekday = boldFont(10);
    const QFont dayOfMonth = boldFont(13);
    const int weekdayHeight = QFontMetrics(weekday).height();
    const QList<QDate> days = m_view->shownDays();
    for (int i = 0; i < days.size(); ++i) {
        // Just the horizontal extent is used, since the cell's y moves with scrolling. Row 0 works
        // for an empty table too, as cellRect does not look at the rows.
        const QRect cell = m_view->cellRect(0, i);
        const QRect column(cell.left(), 0, cell.width(), height());
        painter.setFont(weekday);
        painter.setPen(AppColors::textMuted());
        painter.drawText(QRect(column.left(), 0, column.width(), weekdayHeight), Qt::AlignCenter,
                         HabitTableLayout::weekdayLabel(days[i]));
        painter.setFont(dayOfMonth);
        painter.setPen(AppColors::textSecondary());
        painter.drawText(QRect(column.left(), weekdayHeight, column.width(), height() - weekdayHeight), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(days[i].day()));
    }
}

} // namespace korvane
