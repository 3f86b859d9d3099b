#pragma once

#include <QVariant>

#include <qcoro/qcorotask.h>

namespace korvane {

class ModalRoute;

// The value a sheet or dialog closes with; an invalid value when it was dismissed,
// never opened, or went away with its window.
QCoro::Task<QVariant> awaitModal(ModalRoute* route);

} // namespace korvane
