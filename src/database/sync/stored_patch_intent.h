#pragma once

#include <QString>

#include <optional>

namespace korvane {

// One stored edit of a task waiting for upload.
struct StoredPatchIntent
{
    QString id;
    std::optional<qint64> baseRevision;
    std::optional<QString> fields;
};

} // namespace korvane
