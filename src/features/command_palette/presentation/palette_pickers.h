#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>
#include <optional>

class QWidget;

namespace korvane {

// A calendar from 1 January of last year to 1 January five years ahead; picking a day
// calls `onPicked` with its local midnight. Cancelling calls nothing.
void pickPaletteDate(QWidget* context, const std::optional<QDate>& initial,
                     std::function<void(const QDateTime&)> onPicked);

// The calendar, then a 24-hour time; `onPicked` gets the day at that time.
void pickPaletteDateTime(QWidget* context, const QDateTime& initial, std::function<void(const QDateTime&)> onPicked);

} // namespace korvane
