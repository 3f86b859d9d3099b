/*
 * Decides what an attachment is and how it is shown: its kind and MIME type from the file name,
 * whether its size is accepted, and its size and state as text. File contents are not looked at.
 * The state combines the attachment's own status with that of its upload, if there is one.
 */
#include "features/attachments/domain/attachment_policy.h"

#include <QHash>
#include <QStringList>

#include <cmath>

namespace korvane {

namespace {

// Only the part after the last dot counts: "a.tar.gz" gives "gz", and a name without a dot or
// ending in one gives an empty text.
QString extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
}

// Rounds half up at the given number of decimals and writes "." as the separator.
QString fixed(double value, int decimals)
{
    // For 1.25 and one decimal: 12.5 plus 0.5 is floored to 13, giving "1.3".
    const double scale = std::pow(10.0, decimals);
    return QString::number(std::floor(value * scale + 0.5) / scale, 'f', decimals);
}

} // namespace

// The table is built once, on the first call. Extensions are compared in lower case, and unknown
// ones give "file".
QString attachmentKindFromName(const QString& fileName)
{
    static const QHash<QString, QString> kinds = [] {
        QHash<QString, QString> map;
        const auto add = [&map](const char* kind, const QStringList& extensions) {
            for (const QString& extension : extensions)
                map.insert(extension, QString::fromLatin1(kind));
        };
        add("image", {"png", "jpg", "jpeg", "gif", "webp", "heic"});
        add("pdf", {"pdf"});
        add("doc", {"doc", "docx", "rtf", "odt"});
        add("sheet", {"xls", "xlsx", "csv", "ods"});
        add("archive", {"zip", "rar", "7z", "tar", "gz"});
        add("audio", {"mp3", "wav", "ogg", "m4a"});
        add("video", {"mp4", "mov", "mkv", "avi"});
        return map;
    }();
    return kinds.value(extensionOf(fileName), QStringLiteral("file"));
}

QString attachmentMimeFor(const QString& fileName)
{
    // Needs an entry for every extension of the "image" kind; one missing here would yield an
    // empty MIME type.
    static const QHash<QString, QString> images{
        {QStringLiteral("png"), QStringLiteral("image/png")},   {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")}, {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("webp"), QStringLiteral("image/webp")}, {QStringLiteral("heic"), QStringLiteral("image/heic")},
    };
    const QString kind = attachmentKindFromName(fileName);
    if (kind == QLatin1String("image"))
        return images.value(extensionOf(fileName));
    if (kind == QLatin1String("pdf"))
        return QStringLiteral("application/pdf");
    return QStringLiteral("application/octet-stream");
}

// No reason means the size is accepted, and a file of exactly the limit still is.
std::optional<QString> attachmentRejectionReason(qint64 sizeBytes)
{
    if (sizeBytes <= 0)
        return QStringLiteral("Файл пустой");
    if (sizeBytes > kMaxAttachmentBytes)
        return QStringLiteral("Файл больше ") + formatFileSize(kMaxAttachmentBytes);
    return std::nullopt;
}

// The unit is chosen before rounding: 1536 bytes give "2 КБ", and 1048575 bytes give "1024 КБ",
// not "1.0 МБ". Megabytes below 10 keep one decimal, so 9.96 becomes "10.0 МБ".
QString formatFileSize(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" Б");
    if (bytes < 1024 * 1024)
        return fixed(double(bytes) / 1024.0, 0) + QStringLiteral(" КБ");
    const double megabytes = double(bytes) / (1024.0 * 1024.0);
    return fixed(megabytes, megabytes < 10 ? 1 : 0) + QStringLiteral(" МБ");
}

// The order of the checks sets the priority. "ready" wins over any queue status, and a running
// upload hides an earlier failure on the attachment. A missing queue status matches neither
// comparison, and whatever is left counts as queued.
AttachmentState attachmentStateFrom(const std::optional<QString>& queueStatus, const QString& attachmentStatus)
{
    if (attachmentStatus == QLatin1String("ready"))
        return AttachmentState::Ready;
    if (queueStatus == QStringLiteral("uploading"))
        return AttachmentState::Uploading;
    if (attachmentStatus == QLatin1String("failed") || queueStatus == QStringLiteral("failed"))
        return AttachmentState::Failed;
    return AttachmentState::Queued;
}

QString attachmentStateLabel(AttachmentState state)
{
    switch (state) {
    case AttachmentState::Queued: return QStringLiteral("В очереди");
    case AttachmentState::Uploading: return QStringLiteral("Отправляется");
    case AttachmentState::Ready: return QStringLiteral("Готово");
    case AttachmentState::Failed: return QStringLiteral("Не отправлено");
    }
    // Reached only by a value outside the enum.
    return QString();
}

} // namespace korvane
