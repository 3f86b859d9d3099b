#include "shared/widgets/day_calendar.h"

#include <QCalendarWidget>
#include <QLocale>

namespace korvane {

QCalendarWidget* makeDayCalendar(const QString& objectName, const QDate& first, const QDate& last,
                                 const QDate& selected, QWidget* parent)
{
    auto* calendar = new QCalendarWidget(parent);
    calendar->setObjectName(objectName);
    calendar->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setMinimumDate(first);
    calendar->setMaximumDate(last);
    calendar->setSelectedDate(selected);
    return calendar;
}

} // namespace korvane
