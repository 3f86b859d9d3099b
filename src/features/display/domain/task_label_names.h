#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace korvane {

// Each task's label names by task id; a task that is missing has no labels.
using TaskLabelNames = QHash<QString, QStringList>;

} // namespace korvane
