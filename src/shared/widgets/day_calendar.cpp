#include "shared/widgets/day_calendar.h"

#include "shared/util/russian_locale.h"

#include <QCalendarWidget>
#include <QLocale>

namespace korvane {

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
    return calendar;
}

} // namespace korvane
