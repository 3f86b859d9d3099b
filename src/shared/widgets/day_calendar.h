#pragma once

#include <QDate>
#include <QString>

class QCalendarWidget;
class QWidget;

namespace korvane {

// The month calendar every date picker shows: Russian names, weeks from Monday, no week
// numbers, days limited to [first, last] and `selected` highlighted.
QCalendarWidget* makeDayCalendar(const QString& objectName, const QDate& first, const QDate& last,
                                 const QDate& selected, QWidget* parent = nullptr);

} // namespace korvane
