#pragma once

#include <QString>
#include <QTime>

class QWidget;

namespace korvane {

class ModalRoute;

// The one time picker of the app: a small dialog (a sheet in a narrow window) for
// choosing a time of day (hours and minutes, 24-hour clock), opened at `initial`; its
// result is the chosen QTime, or nothing when cancelled. Only its own buttons close it.
ModalRoute* showTimePickerDialog(QWidget* context, const QTime& initial, const QString& title = QString());

} // namespace korvane
