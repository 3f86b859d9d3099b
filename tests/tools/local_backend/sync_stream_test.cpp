/*
 * Checks the sync stream end to end: tests write rows over HTTP as a signed-up account and compare
 * what a SyncStreamReader receives. The usual course is to open a stream, wait for its first
 * completed checkpoint, write, then wait for a total one higher before looking at the new ops. The
 * waits are what makes the reads valid, since lines come in while they run. Checksums are
 * recomputed here from the op contents, so the service is not measured against its own sums.
 */
#include "backend_test.h"
#include "sync_stream_reader.h"

#include <QCryptographicHash>

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// First four bytes of SHA-256, little-endian: how the service sums its ops.
quint32 expectedChecksum(const QString& text)
{
    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    quint32 value = 0;
    // Starts at the highest byte so that byte 0 ends up lowest: 01 02 03 04 becomes 0x04030201.
    // The quint8 cast matters because a negative char would be sign-extended and overwrite the
    // bytes already shifted in.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | quint8(hash.at(i));
    return value;
}

// The id stands in quotes inside the brackets: account 42 has the bucket user["42"]. Tests need
// the exact name to resume from a position.
QString bucketOf(const TestAccount& account)
{
    return u"user[\""_s + account.userId + u"\"]"_s;
}

// Without a bucket the list is empty, which is the request of a device that holds nothing yet.
// With one, "after" names the last op the device already has.
QJsonObject streamBody(const QString& bucket = {}, const QString& after = {}, const QString& clientId = u"client-1"_s)
{
    QJsonArray buckets;
    if (!bucket.isEmpty())
        buckets.append(QJsonObject{{"name", bucket}, {"after", after}});
    return QJsonObject{{"buckets", buckets}, {"include_checksum", true}, {"raw_data", true}, {"binary_data", true},
                       {"parameters", QJsonObject{}}, {"client_id", clientId}};
}

// Reduces each op to text such as "PUT tasks/a-1", so one list comparison covers kind, table, id
// and order.
QStringList opSummary(const QList<QJsonObject>& ops)
{
    QStringList summary;
    for (const QJsonObject& op : ops)
        summary << op.value("op").toString() + u' ' + op.value("object_type").toString() + u'/' + op.value("object_id").toString();
    return summary;
}

class SyncStreamTest : public BackendTest
{
protected:
    // Writing the same id again updates the row, because of merge-duplicates. The title is the id
    // unless extra replaces it, and later tests rely on that.
    void putTask(const TestAccount& account, const QString& id, const QJsonObject& extra = {})
    {
        QJsonObject row{{"id", id}, {"title", id}, {"user_id", account.userId}};
        // insert() replaces an existing key, so extra wins over the defaults above.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            row.insert(it.key(), it.value());
        ASSERT_EQ(http.rest("POST", u"tasks"_s, account.accessToken, jsonBytes(row), "resolution=merge-duplicates").status, 201);
    }
};

TEST_F(SyncStreamTest, FirstCheckpointReplaysTheBucketWithItsChecksums)
{
    const TestAccount account = http.signUp(u"sync-initial"_s);
    // Four writes touch two rows, and the bucket is expected to keep all four ops: PUT a, PUT b,
    // PUT a, REMOVE b. Hence the count of 4 below, although one row is left.
    putTask(account, u"a-"_s + account.userId, {{"is_completed", true}, {"created_at", 1734200000123LL}});
    putTask(account, u"b-"_s + account.userId);
    putTask(account, u"a-"_s + account.userId, {{"title", "renamed"}});
    http.rest("DELETE", u"tasks?id=eq.b-"_s + account.userId, account.accessToken);

    SyncStreamReader stream(backend(), account.accessToken, streamBody());
    ASSERT_TRUE(stream.waitForCompletions(1)) << stream.errorBody().toStdString();
    EXPECT_EQ(stream.status(), 200);
    EXPECT_TRUE(stream.lines().first().contains("token_expires_in"));

    const QJsonObject checkpoint = stream.linesOf(u"checkpoint"_s).first();
    const QJsonArray buckets = checkpoint.value("buckets").toArray();
    ASSERT_EQ(buckets.size(), 1);
    const QJsonObject bucket = buckets.first().toObject();
    EXPECT_EQ(bucket.value("bucket"), bucketOf(account));
    EXPECT_EQ(bucket.value("count").toInt(), 4);
    EXPECT_EQ(bucket.value("priority").toInt(), 3);

    const QList<QJsonObject> ops = stream.ops();
    EXPECT_EQ(opSummary(ops), (QStringList{u"PUT tasks/a-"_s + account.userId, u"PUT tasks/b-"_s + account.userId,
                                           u"PUT tasks/a-"_s + account.userId, u"REMOVE tasks/b-"_s + account.userId}));
    // Unsigned 32-bit addition wraps around, and the bucket's checksum is expected to wrap in the
    // same way.
    quint32 sum = 0;
    qint64 previousOp = 0;
    for (const QJsonObject& op : ops) {
        const qint64 opId = op.value("op_id").toString().toLongLong();
        // Op ids must rise strictly but may leave gaps.
        EXPECT_GT(opId, previousOp);
        previousOp = opId;
        const QString prefix = op.value("object_type").toString() + u'.' + op.value("object_id").toString();
        // Read through a double because a checksum can exceed the range of int, where toInt()
        // would fall back to 0. A double holds every 32-bit value exactly.
        const quint32 checksum = quint32(op.value("checksum").toDouble());
        // A PUT's checksum covers table, id and the row text exactly as sent. A REMOVE carries no
        // row; its checksum is not recomputed but still counts in the sum.
        if (op.value("op") == u"PUT"_s)
            EXPECT_EQ(checksum, expectedChecksum(u"put."_s + prefix + u'.' + op.value("data").toString()));
        else
            EXPECT_FALSE(op.contains("data"));
        sum += checksum;
    }
    EXPECT_EQ(quint32(bucket.value("checksum").toDouble()), sum);

    const QJsonObject firstRow = QJsonDocument::fromJson(ops.first().value("data").toString().toUtf8()).object();
    EXPECT_EQ(firstRow.value("is_completed"), QJsonValue(1)) << "booleans travel as 0/1";
    // Looks at the raw text, since a parsed number would not show whether the digits were written
    // out in full.
    EXPECT_TRUE(ops.first().value("data").toString().contains(u"\"created_at\":1734200000123"_s)) << "epoch milliseconds stay exact";
    EXPECT_EQ(firstRow.value("id"), QString(u"a-"_s + account.userId));
    EXPECT_TRUE(firstRow.contains("fee_currency")) << "every synced column is present";

    const QJsonObject complete = stream.linesOf(u"checkpoint_complete"_s).first();
    EXPECT_EQ(complete.value("last_op_id"), checkpoint.value("last_op_id"));
    // The checkpoint may lie beyond the bucket's last op, but never before it.
    EXPECT_GE(checkpoint.value("last_op_id").toString().toLongLong(), previousOp);
}

TEST_F(SyncStreamTest, ALargeWriteKeepsItsOpsInOrderAndTheBucketChecksumRight)
{
    const TestAccount account = http.signUp(u"sync-batch"_s);
    // Opened before the writes, so the ops below arrive live. The empty bucket's checkpoint is
    // completion 1.
    SyncStreamReader stream(backend(), account.accessToken, streamBody());
    ASSERT_TRUE(stream.waitForCompletions(1));

    // More rows than one multi-row statement takes, one of them twice.
    QJsonArray rows;
    for (int i = 0; i < 250; ++i)
        rows.append(QJsonObject{{"id", QString(u"batch-%1-"_s.arg(i) + account.userId)}, {"title", u"t%1"_s.arg(i)}, {"user_id", account.userId}});
    rows.append(QJsonObject{{"id", QString(u"batch-7-"_s + account.userId)}, {"title", "last word"}, {"user_id", account.userId}});
    // All 251 entries go in one request, which is awaited as a single further completion.
    ASSERT_EQ(http.rest("POST", u"tasks"_s, account.accessToken, jsonBytes(rows), "resolution=merge-duplicates").status, 201);
    ASSERT_TRUE(stream.waitForCompletions(2));
    http.rest("DELETE", u"tasks?id=eq.batch-3-"_s + account.userId, account.accessToken);
    ASSERT_TRUE(stream.waitForCompletions(3));

    const QList<QJsonObject> live = stream.ops();
    // 250 distinct rows give 250 PUTs, the repeated batch-7 being folded into one, and the delete
    // adds a REMOVE: 251.
    ASSERT_EQ(live.size(), 251) << "one op per row and write, with the row as the write left it";
    // Counting from 0, batch-7 sits at index 7: the repeated row keeps its first place but carries
    // the later title.
    EXPECT_EQ(live.at(7).value("object_id"), QString(u"batch-7-"_s + account.userId)) << "ops keep the order of the rows";
    EXPECT_TRUE(live.at(7).value("data").toString().contains(u"last word"_s));
    EXPECT_EQ(live.last().value("op"), u"REMOVE"_s);

    // A new device replays the bucket: the sum of its ops matches the checksum,
    // and each row ends as the last op left it.
    SyncStreamReader replay(backend(), account.accessToken, streamBody());
    ASSERT_TRUE(replay.waitForCompletions(1));
    const QJsonObject bucket = replay.linesOf(u"checkpoint"_s).first().value("buckets").toArray().first().toObject();
    quint32 sum = 0;
    // Plays the ops back as a device would: 250 rows are put and batch-3 is removed, which leaves
    // 249. The bucket's count stays at 251 because it counts ops, not rows.
    QHash<QString, QString> rowsNow;
    for (const QJsonObject& op : replay.ops()) {
        sum += quint32(op.value("checksum").toDouble());
        if (op.value("op") == u"PUT"_s)
            rowsNow.insert(op.value("object_id").toString(), op.value("data").toString());
        else
            rowsNow.remove(op.value("object_id").toString());
    }
    EXPECT_EQ(bucket.value("count").toInt(), 251);
    EXPECT_EQ(quint32(bucket.value("checksum").toDouble()), sum);
    EXPECT_EQ(rowsNow.size(), 249);
    EXPECT_TRUE(rowsNow.value(u"batch-7-"_s + account.userId).contains(u"last word"_s));

    // What the bucket keeps agrees with the ops: writing a row unchanged adds nothing.
    ASSERT_EQ(http.rest("POST", u"tasks"_s, account.accessToken, jsonBytes(rows.last().toObject()), "resolution=merge-duplicates").status, 201);
    // This wait is meant to run out. Three completions are already in, so a fourth within 300 ms
    // would mean that the unchanged row had produced an op.
    EXPECT_FALSE(stream.waitForCompletions(4, 300));
}

TEST_F(SyncStreamTest, WritesAndProceduresArePushedLive)
{
    const TestAccount account = http.signUp(u"sync-live"_s);
    SyncStreamReader stream(backend(), account.accessToken, streamBody());
    ASSERT_TRUE(stream.waitForCompletions(1));
    const QString taskId = u"live-"_s + account.userId;

    // The revision is set so that the patch below has a known base to name.
    putTask(account, taskId, {{"revision", 1}});
    ASSERT_TRUE(stream.waitForCompletions(2));
    const QJsonObject diff = stream.linesOf(u"checkpoint_diff"_s).last();
    EXPECT_EQ(diff.value("updated_buckets").toArray().first().toObject().value("count").toInt(), 1);
    EXPECT_EQ(opSummary(stream.ops()), QStringList{u"PUT tasks/"_s + taskId});

    // The base title is taskId because putTask uses the id as title. With base revision 1 matching
    // the row, the patch applies and the revision becomes 2.
    http.rpc(u"apply_task_patch"_s, account.accessToken,
             {{"p_task_id", taskId}, {"p_base_revision", 1},
              {"p_fields", QJsonObject{{"title", QJsonObject{{"base", taskId}, {"next", "patched"}}}}}});
    ASSERT_TRUE(stream.waitForCompletions(3));
    // The op's data is JSON text inside a string, so it has to be parsed once more.
    const QJsonObject patched = QJsonDocument::fromJson(stream.ops().last().value("data").toString().toUtf8()).object();
    EXPECT_EQ(patched.value("title"), u"patched"_s);
    EXPECT_EQ(patched.value("revision").toInt(), 2);

    http.rest("DELETE", u"tasks?id=eq."_s + taskId, account.accessToken);
    ASSERT_TRUE(stream.waitForCompletions(4));
    EXPECT_EQ(opSummary({stream.ops().last()}), QStringList{u"REMOVE tasks/"_s + taskId});
    // A completion must close the very checkpoint announced by the diff before it.
    EXPECT_EQ(stream.linesOf(u"checkpoint_complete"_s).last().value("last_op_id"),
              stream.linesOf(u"checkpoint_diff"_s).last().value("last_op_id"));
}

TEST_F(SyncStreamTest, ReconnectAfterAnOpSendsOnlyLaterOps)
{
    const TestAccount account = http.signUp(u"sync-resume"_s);
    putTask(account, u"one-"_s + account.userId);
    QString lastOp;
    {
        // The inner scope ends this connection before the next write, so "two" can reach the
        // account only through a later stream.
        SyncStreamReader first(backend(), account.accessToken, streamBody());
        ASSERT_TRUE(first.waitForCompletions(1));
        lastOp = first.linesOf(u"checkpoint_complete"_s).first().value("last_op_id").toString();
    }
    putTask(account, u"two-"_s + account.userId);

    SyncStreamReader second(backend(), account.accessToken, streamBody(bucketOf(account), lastOp));
    ASSERT_TRUE(second.waitForCompletions(1));
    EXPECT_EQ(opSummary(second.ops()), QStringList{u"PUT tasks/two-"_s + account.userId});
    // The data line names the position it continues from, which must be the one the client gave.
    EXPECT_EQ(second.linesOf(u"data"_s).first().value("after"), lastOp);
    // The count describes the whole bucket, 2, although one op was sent: it has to match what the
    // device holds after adding that op to its own.
    EXPECT_EQ(second.linesOf(u"checkpoint"_s).first().value("buckets").toArray().first().toObject().value("count").toInt(), 2);

    // Position 0 lies before the first op, so both come again.
    SyncStreamReader replay(backend(), account.accessToken, streamBody(bucketOf(account), u"0"_s));
    ASSERT_TRUE(replay.waitForCompletions(1));
    EXPECT_EQ(replay.ops().size(), 2);
}

TEST_F(SyncStreamTest, SharedProjectRowsFollowMembership)
{
    const TestAccount owner = http.signUp(u"sync-owner"_s);
    const TestAccount member = http.signUp(u"sync-member"_s);
    const QString projectId = u"shared-"_s + owner.userId;
    // The owner's profile has to exist, as it is one of the rows the member should receive on
    // joining.
    http.rest("POST", u"profiles"_s, owner.accessToken, jsonBytes(QJsonObject{{"id", owner.userId}, {"email", owner.email}}));
    http.rest("POST", u"projects"_s, owner.accessToken, jsonBytes(QJsonObject{{"id", projectId}, {"name", "P"}, {"user_id", owner.userId}}));
    putTask(owner, u"st-"_s + owner.userId, {{"project_id", projectId}});

    SyncStreamReader stream(backend(), member.accessToken, streamBody());
    ASSERT_TRUE(stream.waitForCompletions(1));
    // The task already exists but belongs to a project the member is not in yet.
    EXPECT_TRUE(stream.ops().isEmpty());

    const QString memberRow = u"pm-"_s + member.userId;
    http.rest("POST", u"project_members"_s, owner.accessToken,
              jsonBytes(QJsonObject{{"id", memberRow}, {"project_id", projectId}, {"user_id", member.userId}, {"role", "member"}}));
    // Joining brings in rows written before the membership: four ops, though one row was added.
    ASSERT_TRUE(stream.waitForCompletions(2));
    QStringList received = opSummary(stream.ops());
    // Sorted because the order of ops across the tables is not part of what is tested here.
    received.sort();
    EXPECT_EQ(received, (QStringList{u"PUT profiles/"_s + owner.userId, u"PUT project_members/"_s + memberRow,
                                     u"PUT projects/"_s + projectId, u"PUT tasks/st-"_s + owner.userId}));

    http.rest("DELETE", u"project_members?id=eq."_s + memberRow, owner.accessToken);
    ASSERT_TRUE(stream.waitForCompletions(3));
    // Skips the four PUTs from joining. One membership row was deleted, yet all four rows must
    // leave the member's device, including those the owner keeps.
    QStringList removed = opSummary(stream.ops().mid(4));
    removed.sort();
    EXPECT_EQ(removed, (QStringList{u"REMOVE profiles/"_s + owner.userId, u"REMOVE project_members/"_s + memberRow,
                                    u"REMOVE projects/"_s + projectId, u"REMOVE tasks/st-"_s + owner.userId}));
}

TEST_F(SyncStreamTest, WriteCheckpointIsAnsweredAndReachesTheClientsStream)
{
    const TestAccount account = http.signUp(u"sync-write"_s);
    // The client id must equal the one in the requests below, which is how a write checkpoint
    // finds its stream.
    SyncStreamReader stream(backend(), account.accessToken, streamBody({}, {}, u"device-a"_s));
    ASSERT_TRUE(stream.waitForCompletions(1));

    const BackendHttp::Headers headers{{"Authorization", "Token " + account.accessToken.toUtf8()}};
    const HttpResult first = http.send("GET", u"/write-checkpoint2.json?client_id=device-a"_s, {}, headers);
    EXPECT_EQ(first.object(), (QJsonObject{{"data", QJsonObject{{"write_checkpoint", "1"}}}}));
    // No row was written; the write checkpoint alone is enough to bring a new completion.
    ASSERT_TRUE(stream.waitForCompletions(2));
    EXPECT_EQ(stream.linesOf(u"checkpoint_diff"_s).last().value("write_checkpoint"), u"1"_s);

    const HttpResult second = http.send("GET", u"/write-checkpoint2.json?client_id=device-a"_s, {}, headers);
    EXPECT_EQ(second.object().value("data").toObject().value("write_checkpoint"), u"2"_s);
    // Without the header the request is refused and must not move the counter: the stream below
    // still reports 2.
    EXPECT_EQ(http.send("GET", u"/write-checkpoint2.json?client_id=device-a"_s).status, 401);

    SyncStreamReader again(backend(), account.accessToken, streamBody({}, {}, u"device-a"_s));
    ASSERT_TRUE(again.waitForCompletions(1));
    // A reconnecting client learns its latest write checkpoint from the first checkpoint line,
    // without waiting for a diff.
    EXPECT_EQ(again.linesOf(u"checkpoint"_s).first().value("write_checkpoint"), u"2"_s);
}

TEST_F(SyncStreamTest, StreamRefusesMissingAndBadTokensAndTakesBearer)
{
    const TestAccount account = http.signUp(u"sync-auth"_s);
    struct Case
    {
        QString token;
        QByteArray scheme;
        int status;
        QString code;
    };
    // With an empty token the reader sends no Authorization header, so the scheme of the first
    // case goes unused.
    const QList<Case> cases{
        {{}, "Token", 401, u"PSYNC_S2106"_s},
        {u"not.a.jwt"_s, "Token", 401, u"PSYNC_S2101"_s},
        {account.accessToken, "Bearer", 200, {}},
    };
    for (const Case& testCase : cases) {
        SyncStreamReader stream(backend(), testCase.token, streamBody(), testCase.scheme);
        // An accepted stream stays open, so this case waits for a completion instead of the end.
        if (testCase.status == 200) {
            EXPECT_TRUE(stream.waitForCompletions(1));
            continue;
        }
        // The error body is complete once the reply has ended, so it is not parsed earlier.
        ASSERT_TRUE(stream.waitForEnd());
        EXPECT_EQ(stream.status(), testCase.status);
        EXPECT_EQ(QJsonDocument::fromJson(stream.errorBody()).object().value("error").toObject().value("code"), testCase.code);
    }
}

// Uses plain TEST with a backend of its own, because the short token lifetime and keepalive
// interval are start options.
TEST(SyncStreamExpiryTest, KeepalivesCountDownAndTheStreamEndsWhenTheTokenExpires)
{
    LocalBackendProcess backend({u"--token-lifetime"_s, u"2"_s, u"--keepalive"_s, u"1"_s});
    ASSERT_TRUE(backend.isRunning());
    BackendHttp http(backend);
    const TestAccount account = http.signUp(u"sync-expiry"_s);
    SyncStreamReader stream(backend, account.accessToken, streamBody());
    ASSERT_TRUE(stream.waitForEnd(6000));
    QList<int> remaining;
    for (const QJsonObject& line : stream.lines()) {
        if (line.contains("token_expires_in"))
            remaining << line.value("token_expires_in").toInt();
    }
    // With fewer than two values there would be no countdown to check.
    ASSERT_GE(remaining.size(), 2);
    EXPECT_EQ(remaining.last(), 0);
    // Read from the back the values must rise: 2, 1, 0 becomes 0, 1, 2. Equal neighbours are
    // allowed.
    EXPECT_TRUE(std::is_sorted(remaining.rbegin(), remaining.rend()));
}

} // namespace
} // namespace korvane::test
