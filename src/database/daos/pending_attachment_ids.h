#pragma once

#include <QString>

namespace korvane {

// The rows made for a new attachment: the attachment and its queued upload.
struct PendingAttachmentIds
{
    QString attachmentId;
    QString uploadId;

    bool operator==(const PendingAttachmentIds&) const = default;
};

} // namespace korvane
