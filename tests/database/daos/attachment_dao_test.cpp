/*
 * Checks attachments together with the queue of their uploads. Attaching a file writes one row in
 * each table, and both or neither must be stored; later steps change the upload's state, take it
 * off the queue, or soft-delete the attachment, which keeps its row but drops its upload. Lookups
 * by fingerprint and the task's list see live attachments only. The helpers read rows straight
 * from the tables, so that deleted ones can be checked as well.
 */
#include "database/daos/attachment_dao.h"
#include "database/sqlite/database_error.h"
#include "shared/backend/current_user.h"
#include "support/database_fixture.h"

namespace korvane {
namespace {

// The tests rely only on the two fingerprints being different; no file is read or hashed.
const QString kHashA = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
const QString kHashB = QStringLiteral("60303ae22b998861bce3b28f33eec1be758a213c86c93c076dbe9f558c11c752");

class AttachmentDaoTest : public test::DatabaseFixture
{
protected:
    void SetUp() override { setCurrentUserId(QStringLiteral("me")); }
    // The current user outlives the fixture, so it is cleared for the tests that follow.
    void TearDown() override { setCurrentUserId(std::nullopt); }

    AttachmentDao& dao() { return db().attachmentDao(); }

    // Everything but the task and the fingerprint is fixed. No comment is set, which is why the
    // stored commentId is expected to be empty.
    static NewAttachment file(const QString& taskId, const QString& sha256 = kHashA)
    {
        NewAttachment attachment;
        attachment.taskId = taskId;
        attachment.projectId = QStringLiteral("project-1");
        attachment.fileName = QStringLiteral("смета.pdf");
        attachment.mimeType = QStringLiteral("application/pdf");
        attachment.sizeBytes = 48213;
        attachment.sha256 = sha256;
        return attachment;
    }

    // Does not look for an existing attachment: two calls with the same task and fingerprint give
    // two rows. Use attachOnce() where reuse is wanted.
    PendingAttachmentIds attach(const QString& taskId, const QString& sha256 = kHashA)
    {
        return dao().createPendingWithUpload(file(taskId, sha256), QStringLiteral("/home/me/смета.pdf"));
    }

    // Returns soft-deleted rows too, unlike findByHash(); it is empty only when no row has this
    // id.
    std::optional<AttachmentEntry> attachment(const QString& id)
    {
        return db().selectOne(db().attachments(), QStringLiteral("WHERE id = ?1"), {id});
    }

    std::optional<PendingAttachmentUploadEntry> upload(const QString& id)
    {
        return db().selectOne(db().pendingAttachmentUploads(), QStringLiteral("WHERE id = ?1"), {id});
    }

    // The task's attachment as the repository would make it: reuse by fingerprint.
    QString attachOnce(const QString& taskId, const QString& sha256 = kHashA)
    {
        if (const auto existing = dao().findByHash(sha256, taskId))
            return existing->id;
        return attach(taskId, sha256).attachmentId;
    }
};

TEST_F(AttachmentDaoTest, NewAttachmentAndItsUploadAreStoredTogether)
{
    // Runs once signed in and once with nobody signed in, since a file can be attached in both
    // cases; only uploadedByUserId differs.
    for (const std::optional<QString>& signedIn : {std::optional<QString>(QStringLiteral("me")), std::optional<QString>()}) {
        SCOPED_TRACE(signedIn.value_or(QStringLiteral("nobody")).toStdString());
        setCurrentUserId(signedIn);
        const PendingAttachmentIds ids = attach(QStringLiteral("task-1"));

        const auto stored = attachment(ids.attachmentId);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->taskId, QStringLiteral("task-1"));
        EXPECT_EQ(stored->projectId, QStringLiteral("project-1"));
        EXPECT_EQ(stored->commentId, std::nullopt);
        EXPECT_EQ(stored->uploadedByUserId, signedIn);
        EXPECT_EQ(stored->fileName, QStringLiteral("смета.pdf"));
        EXPECT_EQ(stored->sizeBytes, 48213);
        EXPECT_EQ(stored->sha256, kHashA);
        EXPECT_EQ(stored->status, QStringLiteral("pending"));
        // Equality needs one timestamp for both columns; reading the clock twice could give two
        // values.
        EXPECT_EQ(stored->createdAt, stored->updatedAt);
        EXPECT_FALSE(stored->deletedAt);

        const auto queued = upload(ids.uploadId);
        ASSERT_TRUE(queued);
        EXPECT_EQ(queued->attachmentId, ids.attachmentId);
        EXPECT_EQ(queued->taskId, QStringLiteral("task-1"));
        EXPECT_EQ(queued->localPath, QStringLiteral("/home/me/смета.pdf"));
        EXPECT_EQ(queued->mimeType, QStringLiteral("application/pdf"));
        EXPECT_EQ(queued->status, QStringLiteral("queued"));
        EXPECT_EQ(queued->attemptCount, 0);
        EXPECT_EQ(queued->lastError, std::nullopt);
        EXPECT_EQ(queued->commentId, std::nullopt);
        EXPECT_EQ(queued->createdAt, queued->updatedAt);
    }
}

TEST_F(AttachmentDaoTest, FailedQueueingLeavesNoOrphanAttachment)
{
    // Makes the second half of the write fail on purpose. The trigger is temporary, so it belongs
    // to this connection and is not stored in the schema.
    db().customStatement(QStringLiteral("CREATE TEMP TRIGGER refuse_upload BEFORE INSERT ON pending_attachment_uploads "
                                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // Counted beforehand, because the failed attempt must not leave a change waiting for sync
    // either.
    const qint64 queuedForSync = sync().pendingUploadCount();

    EXPECT_THROW(attach(QStringLiteral("task-1")), DatabaseError);

    // The attachment must be rolled back with the refused upload; otherwise it would stay pending
    // with nothing queued to send it.
    EXPECT_TRUE(db().select(db().attachments()).isEmpty());
    EXPECT_FALSE(dao().findByHash(kHashA, QStringLiteral("task-1")));
    EXPECT_EQ(sync().pendingUploadCount(), queuedForSync);
}

TEST_F(AttachmentDaoTest, FingerprintFindsOnlyTheSameTasksLiveAttachment)
{
    const QString first = attachOnce(QStringLiteral("task-1"));
    EXPECT_EQ(attachOnce(QStringLiteral("task-1")), first) << "the same file twice on one task is one attachment";
    // The fingerprint is looked up within one task, so the same file on another task gets its own
    // attachment.
    const QString onOtherTask = attachOnce(QStringLiteral("task-2"));
    EXPECT_NE(onOtherTask, first);
    EXPECT_NE(attachOnce(QStringLiteral("task-1"), kHashB), first);

    dao().softDelete(first);
    EXPECT_FALSE(dao().findByHash(kHashA, QStringLiteral("task-1")));
    // A deleted attachment is not revived: the same file attached again gets a new row and a new
    // id.
    const QString again = attachOnce(QStringLiteral("task-1"));
    EXPECT_NE(again, first);
    EXPECT_EQ(dao().findByHash(kHashA, QStringLiteral("task-1"))->id, again);
    // The four rows are the deleted first one, the one on the other task, the one with the other
    // fingerprint and the new one. Soft deletion does not remove rows.
    EXPECT_EQ(db().select(db().attachments()).size(), 4);
}

TEST_F(AttachmentDaoTest, TaskListShowsLiveAttachmentsOldestFirst)
{
    const QString first = attach(QStringLiteral("task-1")).attachmentId;
    const QString second = attach(QStringLiteral("task-1"), kHashB).attachmentId;
    const QString removed = attach(QStringLiteral("task-1"), QStringLiteral("c0ffee")).attachmentId;
    attach(QStringLiteral("task-2"));
    // Oldest first by creation time, whatever the insertion order.
    AttachmentsCompanion older;
    older.createdAt = QDateTime(QDate(2020, 1, 1), QTime(9, 0));
    // The second attachment becomes the oldest, so the expected order is the reverse of insertion
    // and cannot come from row order alone.
    db().update(db().attachments(), older, QStringLiteral("id = ?1"), {second});
    dao().softDelete(removed);

    const auto list = dao().watchForTask(QStringLiteral("task-1"));
    test::drainEvents();
    ASSERT_TRUE(list->value().hasData());
    QStringList ids;
    for (const AttachmentEntry& entry : list->value().value())
        ids << entry.id;
    EXPECT_EQ(ids, (QStringList{second, first}));
}

TEST_F(AttachmentDaoTest, QueueListsEveryTasksUploadsOldestFirst)
{
    const QString newer = attach(QStringLiteral("task-1")).uploadId;
    // Inserted last but backdated below, so the names tell the order by creation time, not by
    // insertion.
    const QString older = attach(QStringLiteral("task-2")).uploadId;
    PendingAttachmentUploadsCompanion backdate;
    backdate.createdAt = QDateTime(QDate(2020, 1, 1), QTime(9, 0));
    db().update(db().pendingAttachmentUploads(), backdate, QStringLiteral("id = ?1"), {older});

    const auto queue = dao().watchQueue();
    test::drainEvents();
    ASSERT_TRUE(queue->value().hasData());
    ASSERT_EQ(queue->value().value().size(), 2);
    EXPECT_EQ(queue->value().value().at(0).id, older);
    EXPECT_EQ(queue->value().value().at(1).id, newer);

    // The queue object made above is kept and read again, so this also checks that a watched list
    // follows a removal.
    dao().dequeue(older);
    test::drainEvents();
    ASSERT_EQ(queue->value().value().size(), 1);
    EXPECT_EQ(queue->value().value().first().id, newer);
    EXPECT_EQ(db().select(db().attachments()).size(), 2) << "dequeue keeps the attachment";
    // An unknown id must be ignored without an exception.
    dao().dequeue(QStringLiteral("missing"));
}

TEST_F(AttachmentDaoTest, UploadStateCountsAttemptsAndReplacesTheError)
{
    const QString uploadId = attach(QStringLiteral("task-1")).uploadId;
    struct Step
    {
        const char* status;
        std::optional<QString> error;
        bool incrementAttempt;
        qint64 expectedAttempts;
    };
    // The steps build on one another, so their order matters. The count goes 1, 2 and then stays
    // at 2 when no increment is asked for. Each step replaces the error, so "timeout" gives way to
    // "HTTP 500" and the last step clears it.
    const QList<Step> steps{
        {"uploading", std::nullopt, true, 1},
        {"failed", QStringLiteral("timeout"), true, 2},
        {"failed", QStringLiteral("HTTP 500"), false, 2},
        {"queued", std::nullopt, false, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.status);
        dao().markUploadState(uploadId, QString::fromUtf8(step.status), step.error, step.incrementAttempt);
        const auto stored = upload(uploadId);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->status, QString::fromUtf8(step.status));
        EXPECT_EQ(stored->lastError, step.error);
        EXPECT_EQ(stored->attemptCount, step.expectedAttempts);
    }

    dao().dequeue(uploadId);
    // A result that arrives after the upload left the queue must not bring its row back.
    dao().markUploadState(uploadId, QStringLiteral("failed"), QStringLiteral("late"), true);
    EXPECT_FALSE(upload(uploadId));
}

TEST_F(AttachmentDaoTest, SoftDeleteMarksTheAttachmentAndDropsItsQueuedUpload)
{
    const PendingAttachmentIds removed = attach(QStringLiteral("task-1"));
    const PendingAttachmentIds kept = attach(QStringLiteral("task-1"), kHashB);

    dao().softDelete(removed.attachmentId);

    const auto stored = attachment(removed.attachmentId);
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->deletedAt);
    // Deleting counts as a change of the row, so both columns get the same moment.
    EXPECT_EQ(stored->deletedAt, stored->updatedAt);
    EXPECT_FALSE(upload(removed.uploadId));
    // The second attachment is on the same task, which shows that deletion goes by attachment id
    // and not by task.
    EXPECT_TRUE(upload(kept.uploadId));
    EXPECT_FALSE(attachment(kept.attachmentId)->deletedAt);

    // As with dequeue, deleting an unknown id does nothing and must not throw.
    dao().softDelete(QStringLiteral("missing"));
}

} // namespace
} // namespace korvane
