#pragma once

#include <QTime>

class QTimeEdit;
class QWidget;

namespace korvane {

// The one time field of the app: hours and minutes ("HH:mm"), drawn like the kit's
// other fields.
QTimeEdit* makeTimeField(const QTime& initial, QWidget* parent = nullptr);

} // namespace korvane
