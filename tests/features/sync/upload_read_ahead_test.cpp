#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/sync_database.h"
#include "database/sync/sync_upload_error.h"
#include "features/sync/application/korvane_connector.h"
#include "features/sync/domain/power_sync_schema.h"
#include "support/await_task.h"
#include "support/fake_sync_backend.h"
#include "support/temp_database.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::BackendCall;
using test::backendFailure;

// The connector on a database with a file of its own, where the batch after the
// one being sent is read ahead on a worker.
class UploadReadAheadTest : public ::testing::Test
{
protected:
    UploadReadAheadTest()
        : sync(SyncDatabase::open(dir.path(), powerSyncSchema()))
    {
    }

    // Labels "n0".."n<count-1>" queued in one transaction, in that order.
    QStringList queueLabels(int count, const QString& prefix = QStringLiteral("n"))
    {
        QStringList ids;
        Transaction transaction(sync->connection());
        Statement insert(sync->connection(), QStringLiteral("INSERT INTO labels (id, name) VALUES (?1, ?1)"));
        for (int i = 0; i < count; ++i) {
            ids << prefix + QString::number(i);
            insert.reset();
            insert.bind(1, ids.last());
            insert.execute();
        }
        transaction.commit();
        return ids;
    }

    // The ids of the label rows each request carried, request by request.
    QList<QStringList> sentLabelBatches() const
    {
        QList<QStringList> batches;
        for (const BackendCall& call : backend.dataCalls()) {
            QStringList ids;
            for (const QJsonValue& row : call.rows)
                ids << row.toObject().value(QStringLiteral("id")).toString();
            batches << ids;
        }
        return batches;
    }

    static QStringList joined(const QList<QStringList>& batches)
    {
        QStringList all;
        for (const QStringList& batch : batches)
            all += batch;
        return all;
    }

    void upload() { test::await(connector.uploadData(*sync, {})); }

    test::TempDatabaseDir dir;
    std::unique_ptr<SyncDatabase> sync;
    test::FakeSyncBackend backend;
    KorvaneConnector connector{backend};
};

TEST_F(UploadReadAheadTest, BatchesGoUpInQueueOrderOnceEachWithWritesMadeMeanwhileLast)
{
    const QStringList queued = queueLabels(2 * KorvaneConnector::kUploadBatchSize + 500);
    int labelRequests = 0;
    backend.respond = [&](const BackendCall& call) -> QJsonValue {
        // A local write while the second batch is on its way, when the third may
        // already have been read ahead.
        if (call.target == QLatin1String("labels") && ++labelRequests == 2) {
            Statement insert(sync->connection(), QStringLiteral("INSERT INTO labels (id, name) VALUES ('late', 'late')"));
            insert.execute();
        }
        return {};
    };
    upload();

    const QList<QStringList> batches = sentLabelBatches();
    ASSERT_GE(batches.size(), 3);
    EXPECT_EQ(batches[0].size(), KorvaneConnector::kUploadBatchSize);
    EXPECT_EQ(batches[1].size(), KorvaneConnector::kUploadBatchSize);
    EXPECT_EQ(joined(batches), queued + QStringList{QStringLiteral("late")});
    EXPECT_EQ(sync->pendingUploadCount(), 0);
}

TEST_F(UploadReadAheadTest, ABatchReadAheadIsNotSentWhileTheOneBeforeItFailed)
{
    const QStringList queued = queueLabels(2 * KorvaneConnector::kUploadBatchSize + 500);
    int labelRequests = 0;
    backend.respond = [&](const BackendCall& call) -> QJsonValue {
        if (call.target == QLatin1String("labels") && ++labelRequests == 2)
            throw backendFailure(503);
        return {};
    };
    EXPECT_THROW(upload(), SyncUploadError);
    ASSERT_EQ(sentLabelBatches().size(), 2) << "nothing after the failed request";
    EXPECT_EQ(sync->pendingUploadCount(), KorvaneConnector::kUploadBatchSize + 500) << "the failed batch stays queued";

    // The retry starts from the failed batch: every row reaches the server once
    // after it, in order.
    backend.calls.clear();
    upload();
    EXPECT_EQ(joined(sentLabelBatches()), queued.mid(KorvaneConnector::kUploadBatchSize));
    EXPECT_EQ(sync->pendingUploadCount(), 0);
}

TEST_F(UploadReadAheadTest, RowsReadAheadAreStampedForTheAccountThatSendsThem)
{
    queueLabels(KorvaneConnector::kUploadBatchSize);
    Statement insert(sync->connection(), QStringLiteral("INSERT INTO tasks (id, title) VALUES ('t1', 'Купить хлеб')"));
    insert.execute();
    backend.respond = [&](const BackendCall& call) -> QJsonValue {
        // Another account signs in while the first batch is on its way: the task read
        // ahead for the first account is read again for the second.
        if (call.target == QLatin1String("labels"))
            backend.session->userId = QStringLiteral("u2");
        return {};
    };
    upload();
    const QList<BackendCall> calls = backend.dataCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].target, QStringLiteral("tasks"));
    EXPECT_EQ(calls[1].rows[0].toObject().value(QStringLiteral("user_id")).toString(), QStringLiteral("u2"));
}

} // namespace
} // namespace korvane
