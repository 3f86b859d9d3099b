#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace korvane {

// Runs one account step of a screen and reports how it ended: none on success, else
// the failure's full text (for the screen's wording table). `finished` runs only
// while `screen` still exists, so a result never reaches a closed screen.
QCoro::Task<> runAccountStep(QPointer<QObject> screen, std::function<QCoro::Task<>()> step,
                             std::function<void(const std::optional<QString>& failureText)> finished);

} // namespace korvane
