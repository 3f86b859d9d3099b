#pragma once

#include <QString>

#include <optional>

namespace korvane {

// The attachments block stays off until file transfer exists; with it off no part
// of the interface reaches attachments.
inline constexpr bool kAttachmentsEnabled = false;

inline constexpr qint64 kMaxAttachmentBytes = 25LL * 1024 * 1024;

enum class AttachmentState { Queued, Uploading, Ready, Failed };

// "image", "pdf", "doc", "sheet", "archive", "audio", "video" or "file", from the
// last extension of the name (any case).
QString attachmentKindFromName(const QString& fileName);
// The MIME type sent with the file; each image format keeps its own.
QString attachmentMimeFor(const QString& fileName);
// Why a file of this size cannot be attached; none when it can.
std::optional<QString> attachmentRejectionReason(qint64 sizeBytes);
// "512 Б", "14 КБ", "1.5 МБ", "12 МБ".
QString formatFileSize(qint64 bytes);
AttachmentState attachmentStateFrom(const std::optional<QString>& queueStatus, const QString& attachmentStatus);
QString attachmentStateLabel(AttachmentState state);

} // namespace korvane
