#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace korvane {

class ModalRoute;

// The editor's date choice: a calendar, an optional clock time, "Без срока" and
// "Готово". `onChosen` gets the date (none for "Без срока") unless the picker was
// dismissed or `receiver` is gone.
ModalRoute* showEditorDatePicker(QWidget* context, QObject* receiver, const QDateTime& initial, const QString& title,
                                 bool allowTime, std::function<void(const std::optional<QDateTime>&)> onChosen);

} // namespace korvane
