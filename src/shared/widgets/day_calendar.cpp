#include "shared/widgets/day_calendar.h"

#include "shared/util/russian_locale.h"
#include "shared/widgets/app_icon.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace korvane {

namespace {

constexpr int kMonthArrowSize = 20;

// The app's chevron, pointing back (to the left) or on, in the colour of the month's
// name on the navigation bar; the style's own month arrows are green triangles that
// belong to no theme.
QIcon monthArrow(bool back, const QColor& color)
{
    constexpr qreal ratio = 2;
    QPixmap pixmap(QSize(kMonthArrowSize, kMonthArrowSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (back) {
        painter.translate(kMonthArrowSize, 0);
        painter.scale(-1, 1);
    }
    paintAppIcon(painter, AppIcon::ChevronRight, QRectF(0, 0, kMonthArrowSize, kMonthArrowSize), color);
    return QIcon(pixmap);
}

} // namespace

QCalendarWidget* makeDayCalendar(const QString& objectName, const QDate& first, const QDate& last,
                                 const QDate& selected, QWidget* parent)
{
    auto* calendar = new QCalendarWidget(parent);
    calendar->setObjectName(objectName);
    calendar->setLocale(russianLocale());
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setMinimumDate(first);
    calendar->setMaximumDate(last);
    calendar->setSelectedDate(selected);
    for (const auto& [name, back] : {std::pair{"qt_calendar_prevmonth", true}, std::pair{"qt_calendar_nextmonth", false}}) {
        if (auto* arrow = calendar->findChild<QToolButton*>(QLatin1String(name))) {
            arrow->setIcon(monthArrow(back, calendar->palette().color(QPalette::HighlightedText)));
            arrow->setIconSize(QSize(kMonthArrowSize, kMonthArrowSize));
        }
    }
    return calendar;
}

} // namespace korvane
