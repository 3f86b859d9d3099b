#pragma once

#include <QString>

#include <optional>

namespace korvane {

// A picked file about to be attached to a task. `sha256` is the lower-case hex
// digest of the file's bytes, computed by the caller.
struct NewAttachment
{
    QString taskId;
    std::optional<QString> projectId;
    QString fileName;
    QString mimeType;
    qint64 sizeBytes = 0;
    QString sha256;

    bool operator==(const NewAttachment&) const = default;
};

} // namespace korvane
