#pragma once

#include <QDateTime>
#include <QTime>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace korvane {

class ModalRoute;

// The reminder choice: four ready-made instants and a custom date and time, which
// must lie in the future. `onChosen` gets the local instant unless the picker was
// dismissed or `receiver` is gone. `now` reads the clock (tests fix it).
ModalRoute* showReminderPicker(QWidget* context, QObject* receiver, const std::optional<QTime>& defaultTime,
                               std::function<void(const QDateTime&)> onChosen,
                               std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); });

} // namespace korvane
