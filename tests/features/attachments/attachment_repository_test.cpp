/*
 * Exercises the attachment queue against the fixture's database with files written to a temporary
 * directory. Each test enqueues through the repository, then checks the result from the other
 * side: row counts by plain SQL, a lookup by content hash, or the watched upload queue. Enqueueing
 * gives back an id that names the attachment, or nothing when the file is refused, and that id is
 * what removal takes. Queue reads come after draining events.
 */
#include "database/daos/attachment_dao.h"
#include "database/korvane_database.h"
#include "features/attachments/application/attachment_repository.h"
#include "support/database_fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

namespace korvane {
namespace {

class AttachmentRepositoryTest : public test::DatabaseFixture
{
protected:
    // Returning destroys the local QFile, which flushes and closes it, so the full content is on
    // disk before the caller enqueues the path. The open is checked with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }

    // Removed attachments stay out of the count through their deleted_at mark. For another table
    // every row counts, so a pending upload has to be really deleted to lower the number.
    qint64 live(const QString& table)
    {
        qint64 count = 0;
        const QString where = table == QLatin1String("attachments") ? QStringLiteral(" WHERE deleted_at IS NULL") : QString();
        db().customSelect(QStringLiteral("SELECT COUNT(*) FROM ") + table + where, {},
                          [&count](const Statement& row) { count = row.integer(0); });
        return count;
    }

    QTemporaryDir m_dir;
    AttachmentRepository m_repository{db()};
};

TEST_F(AttachmentRepositoryTest, SameContentOnATaskIsQueuedOnce)
{
    const QString first = file(QStringLiteral("смета.pdf"), "смета на ремонт");
    const QString copy = file(QStringLiteral("копия.pdf"), "смета на ремонт");
    const auto id = m_repository.enqueueFile(first, QStringLiteral("смета.pdf"), QStringLiteral("application/pdf"),
                                             QStringLiteral("p1"), QStringLiteral("t1"));
    // Stops the test here if there is no id, because it is dereferenced below for the removal.
    ASSERT_TRUE(id);
    // A different path and name with the same bytes on the same task gives the first id back:
    // content decides, not the file name.
    EXPECT_EQ(m_repository.enqueueFile(copy, QStringLiteral("копия.pdf"), QStringLiteral("application/pdf"), QStringLiteral("p1"),
                                       QStringLiteral("t1")),
              id);
    EXPECT_EQ(live(QStringLiteral("attachments")), 1);
    EXPECT_EQ(live(QStringLiteral("pending_attachment_uploads")), 1);

    // The match is limited to one task: the same file on t2 gets an id of its own.
    const auto other = m_repository.enqueueFile(first, QStringLiteral("смета.pdf"), QStringLiteral("application/pdf"),
                                                std::nullopt, QStringLiteral("t2"));
    EXPECT_NE(other, id);
    m_repository.remove(*id);
    // A removed attachment no longer counts as a duplicate, so the same file gets a new id. Two
    // uploads are then pending: the one on t2 and this one.
    const auto again = m_repository.enqueueFile(first, QStringLiteral("смета.pdf"), QStringLiteral("application/pdf"),
                                                QStringLiteral("p1"), QStringLiteral("t1"));
    EXPECT_NE(again, id);
    // The removed one's upload went with it: it never uploads.
    EXPECT_EQ(live(QStringLiteral("pending_attachment_uploads")), 2);

    const AttachmentEntry row = *db().attachmentDao().findByHash(
        QStringLiteral("%1").arg(QString::fromLatin1(QCryptographicHash::hash("смета на ремонт", QCryptographicHash::Sha256).toHex())),
        QStringLiteral("t1"));
    // The size is in bytes, not characters: in UTF-8 the 13 Cyrillic letters take two bytes each,
    // which with two spaces makes 28.
    EXPECT_EQ(row.sizeBytes, QByteArray("смета на ремонт").size());
}

TEST_F(AttachmentRepositoryTest, RefusedSizesWriteNothingAndUnreadableFilesFail)
{
    // An empty file is an ordinary refusal, reported by an empty result, while a file that cannot
    // be opened throws.
    EXPECT_FALSE(m_repository.enqueueFile(file(QStringLiteral("пусто.txt"), QByteArray()), QStringLiteral("пусто.txt"),
                                          QStringLiteral("application/octet-stream"), std::nullopt, QStringLiteral("t1")));
    EXPECT_EQ(live(QStringLiteral("attachments")), 0);
    EXPECT_THROW(m_repository.enqueueFile(m_dir.filePath(QStringLiteral("нет.txt")), QStringLiteral("нет.txt"),
                                          QStringLiteral("application/octet-stream"), std::nullopt, QStringLiteral("t1")),
                 std::runtime_error);
    EXPECT_FALSE(m_repository.downloadUrl(QStringLiteral("any")));
}

TEST_F(AttachmentRepositoryTest, RetryPutsAFailedUploadBackInTheQueue)
{
    m_repository.enqueueFile(file(QStringLiteral("фото.png"), "png"), QStringLiteral("фото.png"), QStringLiteral("image/png"),
                             std::nullopt, QStringLiteral("t1"));
    // Stays alive through the whole test, so the same watched query shows the failure, the retry
    // and the cancel in turn.
    auto queue = db().attachmentDao().watchQueue();
    test::drainEvents();
    const QString uploadId = queue->value().value().first().id;
    db().attachmentDao().markUploadState(uploadId, QStringLiteral("failed"), QStringLiteral("Нет сети"), true);
    m_repository.retry(uploadId);
    test::drainEvents();
    const PendingAttachmentUploadEntry upload = queue->value().value().first();
    EXPECT_EQ(upload.status, QStringLiteral("queued"));
    EXPECT_FALSE(upload.lastError);
    // The retry clears the status and the error but does not take the attempt count back to zero.
    EXPECT_EQ(upload.attemptCount, 1);
    m_repository.cancel(uploadId);
    test::drainEvents();
    EXPECT_TRUE(queue->value().value().isEmpty());
}

} // namespace
} // namespace korvane
