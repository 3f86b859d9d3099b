#pragma once

#include <QDate>
#include <QString>

class QWidget;

namespace korvane {

class ModalRoute;

// What a day picker asks: its heading, the days it offers and the day it starts on,
// and the confirming button's text. The names let tests and styles find the parts.
struct DayPickerSpec
{
    QString objectName;
    QString heading;
    QString calendarName;
    QDate first;
    QDate last;
    QDate initial;
    QString confirmText;
    QString confirmName;
};

// The content of every day picker: the heading, the month calendar, and "Отмена" with
// the confirming button. A confirmed or double-clicked day closes `route` with that
// QDate; "Отмена" closes it with nothing.
QWidget* makeDayPickerContent(ModalRoute& route, const DayPickerSpec& spec);

} // namespace korvane
