#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

class QWidget;

namespace korvane {

class ModalRoute;

// Asks for the last day a link works, from today to three years ahead, starting on
// `initial`. `onPicked` gets the day at 23:59:59 local time; cancelling calls nothing.
ModalRoute* showGuestExpiryPicker(QWidget* context, const QDateTime& now, const QDate& initial,
                                  std::function<void(const QDateTime&)> onPicked);

// The end of `day` in local time: a link chosen "until" a day works all of it.
QDateTime endOfLocalDay(const QDate& day);

} // namespace korvane
