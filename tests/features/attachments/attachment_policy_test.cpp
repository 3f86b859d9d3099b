/*
 * Fixes the rules for attachments with tables of cases: kind and MIME type from the file name,
 * size wording and refusal from the byte count, and the displayed state from the stored row and
 * its upload. The functions are called directly, with no database or files.
 */
#include "features/attachments/domain/attachment_policy.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Case is ignored, and only the part after the last dot counts, so backup.tar.gz goes by "gz". A
// name with no dot, or with nothing after it, is a plain "file".
TEST(AttachmentPolicyTest, KindsAndMimeTypesFromTheLastExtension)
{
    struct Case { const char* name; const char* kind; const char* mime; };
    const Case cases[] = {
        {"смета.PDF", "pdf", "application/pdf"},
        {"фото.png", "image", "image/png"},
        {"фото.JPG", "image", "image/jpeg"},
        {"кадр.webp", "image", "image/webp"},
        {"снимок.heic", "image", "image/heic"},
        {"backup.tar.gz", "archive", "application/octet-stream"},
        {"отчёт.docx", "doc", "application/octet-stream"},
        {"бюджет.csv", "sheet", "application/octet-stream"},
        {"запись.m4a", "audio", "application/octet-stream"},
        {"ролик.mkv", "video", "application/octet-stream"},
        {"README", "file", "application/octet-stream"},
        {"точка.", "file", "application/octet-stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(attachmentKindFromName(QString::fromUtf8(c.name)), QString::fromUtf8(c.kind));
        EXPECT_EQ(attachmentMimeFor(QString::fromUtf8(c.name)), QString::fromUtf8(c.mime));
    }
}

TEST(AttachmentPolicyTest, SizeLimitsAndWording)
{
    struct Case { qint64 bytes; const char* text; std::optional<const char*> refusal; };
    // The unit is chosen before rounding, so 1048575 bytes read as 1024 КБ and not 1 МБ. The limit
    // of 26214400 bytes is itself accepted; one byte more is refused although its text is the
    // same.
    const Case cases[] = {
        {0, "0 Б", "Файл пустой"},
        {1023, "1023 Б", std::nullopt},
        {1024, "1 КБ", std::nullopt},
        {1536, "2 КБ", std::nullopt},
        {1048575, "1024 КБ", std::nullopt},
        {1572864, "1.5 МБ", std::nullopt},
        {10485760, "10 МБ", std::nullopt},
        {26214400, "25 МБ", std::nullopt},
        {26214401, "25 МБ", "Файл больше 25 МБ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(formatFileSize(c.bytes), QString::fromUtf8(c.text));
        const auto refusal = attachmentRejectionReason(c.bytes);
        // Must stop the test on a mismatch, because c.refusal is dereferenced below.
        ASSERT_EQ(refusal.has_value(), c.refusal.has_value());
        if (refusal)
            EXPECT_EQ(*refusal, QString::fromUtf8(*c.refusal));
    }
}

TEST(AttachmentPolicyTest, StateFromTheRowAndItsUpload)
{
    struct Case { std::optional<QString> queue; const char* row; AttachmentState state; };
    // A ready row wins even over a failed upload. For a pending row the upload decides, and with
    // no upload it counts as queued.
    const Case cases[] = {
        {QStringLiteral("queued"), "pending", AttachmentState::Queued},
        {QStringLiteral("uploading"), "pending", AttachmentState::Uploading},
        {QStringLiteral("failed"), "pending", AttachmentState::Failed},
        {std::nullopt, "failed", AttachmentState::Failed},
        {QStringLiteral("failed"), "ready", AttachmentState::Ready},
        {std::nullopt, "pending", AttachmentState::Queued},
    };
    for (const Case& c : cases)
        EXPECT_EQ(attachmentStateFrom(c.queue, QString::fromUtf8(c.row)), c.state);
    // Holds the feature switched off: turning the constant on fails this test.
    EXPECT_FALSE(kAttachmentsEnabled);
}

} // namespace
} // namespace korvane
