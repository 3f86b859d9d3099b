#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace korvane {

// Mentioned user id → label, in the order the users were first found.
using MentionMap = QList<std::pair<QString, QString>>;

} // namespace korvane
