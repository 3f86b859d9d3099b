/*
 * Carries queued local changes to the backend and supplies the credentials of the sync stream. An
 * upload works through the queue batch by batch, reading the next one ahead where more is waiting.
 * It makes sure that the user's profile row exists, then sends each group: task and profile edits
 * through server procedures where patches are stored for them, the rest as plain writes.
 * SyncUploadError leaves the upload with the change still queued, while RestRefusal is settled
 * here by dropping, undoing or resending, so that the queue moves on. A change leaves the queue
 * after its request has been dealt with.
 */
#include "features/sync/application/korvane_connector.h"

#include "database/sync/sync_bucket_storage.h"
#include "database/sync/sync_database.h"
#include "database/sync/sync_upload_error.h"
#include "database/sync/task_patch_intent_store.h"
#include "database/sync/view_prefs_patch_store.h"
#include "shared/backend/backend_error.h"
#include "features/sync/application/refused_pinned_note.h"
#include "features/sync/application/rest_refusal.h"
#include "features/sync/application/upload_drop_count.h"
#include "features/sync/application/upload_read_ahead.h"
#include "features/sync/application/window_thread_sync_backend.h"
#include "features/sync/domain/task_patch_merge.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace korvane {

namespace {

// Decides whether a failed request is worth repeating. Network and client errors and the statuses
// 401, 408, 429 and 500 upwards become SyncUploadError, which nothing here catches, so the change
// stays queued. The rest becomes RestRefusal, the lasting kind: a 503 is tried again, a 409 is
// not. An error without a status counts as 0 and is a refusal unless its kind says otherwise.
[[noreturn]] void rethrowClassified(const BackendError& error)
{
    const int status = error.status().value_or(0);
    if (error.kind() == BackendError::Kind::Network || error.kind() == BackendError::Kind::Client)
        throw SyncUploadError(0, error.text());
    if (status == 401 || status == 408 || status == 429 || status >= 500)
        throw SyncUploadError(status, error.text());
    throw RestRefusal(status, error.code(), error.message());
}

QString lowerOpName(CrudEntry::Op op)
{
    return CrudEntry::opName(op).toLower();
}

// Braced lists stay out of the coroutines below: g++ 12 miscompiles an
// initializer list whose backing array lives in a coroutine frame.
QJsonArray profileRows(const SyncSession& session, const std::optional<QString>& displayName)
{
    QJsonObject row;
    row.insert(QStringLiteral("id"), session.userId);
    // A missing email or name is sent as an explicit null, so the row has the same keys either
    // way.
    row.insert(QStringLiteral("email"), session.email ? QJsonValue(*session.email) : QJsonValue());
    row.insert(QStringLiteral("display_name"), displayName ? QJsonValue(*displayName) : QJsonValue());
    return QJsonArray{row};
}

QList<RestFilter> idFilter(const QStringList& ids)
{
    if (ids.size() == 1)
        return {RestFilter::eq(QStringLiteral("id"), ids.first())};
    return {RestFilter::in(QStringLiteral("id"), ids)};
}

// Handled changes leave the queue at once, not only with their whole batch: a retry
// after a failure or a restart then resends nothing the server already took, where
// an older row would undo what the server took since (another device's edit, the
// new revision of a task patch).
void completeThrough(SyncDatabase& database, const CrudEntry& change)
{
    // The batch names one change alone. For a group that is its last entry, and the ones before it
    // count as handled along with it.
    CrudBatch handled;
    handled.entries.append(change);
    database.complete(handled);
}

QJsonObject patchParameters(const QString& taskId, const MergedTaskPatch& patch)
{
    return {{QStringLiteral("p_task_id"), taskId},
            {QStringLiteral("p_base_revision"), patch.baseRevision},
            {QStringLiteral("p_fields"), patch.toJsonObject()}};
}

} // namespace

// The backend is borrowed here and has to outlive the connector; the other constructor takes
// ownership.
KorvaneConnector::KorvaneConnector(SyncBackend& backend)
    : m_backend(backend)
{
}

// m_backend refers to the object that m_ownBackend holds, so m_ownBackend has to be initialised
// first.
KorvaneConnector::KorvaneConnector(std::unique_ptr<SyncBackend> ownBackend)
    : m_ownBackend(std::move(ownBackend))
    , m_backend(*m_ownBackend)
{
}

KorvaneConnector::~KorvaneConnector() = default;

std::shared_ptr<SyncConnector> KorvaneConnector::forWorkerThread(const WindowThreadCalls& window)
{
    // The worker's connector reaches the same backend through a wrapper of its own. It also starts
    // with its own state: the profile is ensured anew and patch tries are counted from zero.
    return std::shared_ptr<KorvaneConnector>(new KorvaneConnector(std::make_unique<WindowThreadSyncBackend>(m_backend, window)));
}

QCoro::Task<std::optional<SyncCredentials>> KorvaneConnector::fetchCredentials()
{
    co_await m_backend.loadSession();
    const std::optional<SyncSession> session = m_backend.currentSession();
    // No session and an empty token are the same to the caller: there is nothing to connect with.
    if (!session || session->accessToken.isEmpty())
        co_return std::nullopt;
    SyncCredentials credentials;
    credentials.endpoint = m_backend.syncEndpoint();
    credentials.token = session->accessToken;
    credentials.userId = session->userId;
    // Seconds since the epoch, in UTC; without an expiry the field stays as it was created.
    if (session->expiresAt)
        credentials.expiresAt = QDateTime::fromSecsSinceEpoch(*session->expiresAt, Qt::UTC);
    co_return credentials;
}

QCoro::Task<> KorvaneConnector::invalidateCredentials()
{
    // Nothing is returned: the next fetchCredentials reads whatever session the refresh has left.
    co_await m_backend.refreshSession();
}

// The part before the first at sign: "ab@c" gives "ab", and a text without the sign is taken
// whole. Blank or missing emails give no name.
std::optional<QString> KorvaneConnector::displayNameFor(const std::optional<QString>& email)
{
    if (!email || email->trimmed().isEmpty())
        return std::nullopt;
    const qsizetype at = email->indexOf(QLatin1Char('@'));
    return at < 0 ? *email : email->left(at);
}

QList<CrudEntry> KorvaneConnector::uploadableCrud(const QList<CrudEntry>& changes, const QString& userId)
{
    QList<CrudEntry> kept;
    for (const CrudEntry& change : changes) {
        // A profile change goes up for the signed-in user alone. With an empty user id, all
        // profile changes are left out.
        if (change.table != QLatin1String("profiles") || (!userId.isEmpty() && change.id == userId))
            kept.append(change);
    }
    return kept;
}

QJsonObject KorvaneConnector::rowFor(const CrudEntry& change, const std::optional<QString>& userId)
{
    // A change without data starts from an empty row. The id is put in afterwards and replaces one
    // that the data may carry; patches take it out again, as theirs goes into the filter.
    QJsonObject row = change.data.value_or(QJsonObject{});
    row.insert(QString::fromUtf8("id"), change.id);
    if (userId && change.op == CrudEntry::Op::Put && isOwnedTable(change.table) && hasUserIdColumn(change.table)
        && row.value(QString::fromUtf8("user_id")).isNull()) {
        row.insert(QString::fromUtf8("user_id"), *userId);
    }
    return coerceUploadBooleans(change.table, row);
}

std::optional<QString> KorvaneConnector::sessionUserId() const
{
    const std::optional<SyncSession> session = m_backend.currentSession();
    return session ? std::optional<QString>(session->userId) : std::nullopt;
}

// Awaits a request and translates its BackendError, so callers deal with SyncUploadError and
// RestRefusal alone. The error is copied out of the handler and thrown anew after it, once the
// handler of the first exception has ended.
QCoro::Task<> KorvaneConnector::send(QCoro::Task<> request)
{
    std::optional<BackendError> failure;
    try {
        co_await std::move(request);
    } catch (const BackendError& error) {
        failure = error;
    }
    if (failure)
        rethrowClassified(*failure);
}

QCoro::Task<QJsonValue> KorvaneConnector::send(QCoro::Task<QJsonValue> request)
{
    std::optional<BackendError> failure;
    QJsonValue answer;
    try {
        answer = co_await std::move(request);
    } catch (const BackendError& error) {
        failure = error;
    }
    if (failure)
        rethrowClassified(*failure);
    co_return answer;
}

// Picks the batch to send next. One read ahead is good only if the same user is signed in, since
// it was prepared for that user id, and if the queue still begins with its first entry. If it
// begins at entry 101 and the queue's head is 98, it is thrown away and the batch is read again.
std::optional<PreparedUpload> KorvaneConnector::nextUpload(SyncDatabase& database,
                                                          std::optional<PreparedUpload> readAhead) const
{
    const std::optional<QString> userId = sessionUserId();
    if (readAhead && readAhead->userId == userId) {
        const std::optional<CrudBatch> head = database.nextCrudBatch(1);
        if (head && head->entries.first().clientId == readAhead->batch.entries.first().clientId)
            return readAhead;
    }
    std::optional<CrudBatch> batch = database.nextCrudBatch(kUploadBatchSize);
    if (!batch)
        return std::nullopt;
    return PreparedUpload::of(std::move(*batch), userId);
}

QCoro::Task<> KorvaneConnector::uploadData(SyncDatabase& database, std::stop_token stop)
{
    // The session has to be there before the first batch is prepared, since nextUpload takes the
    // user id from it.
    co_await m_backend.loadSession();
    // Held by the connector, not by this call: a call that is never resumed (its
    // thread was stopped mid-upload) leaves no reader with an open file behind.
    m_readAhead = std::make_unique<UploadReadAhead>(database.path());
    UploadReadAhead& readAhead = *m_readAhead;
    std::optional<PreparedUpload> next = nextUpload(database, std::nullopt);
    while (next && !stop.stop_requested()) {
        const PreparedUpload upload = std::move(*next);
        // An optional that was moved from still holds a value, so it is emptied by hand.
        next.reset();
        // The batch after this one is read while this one goes up. Nothing of it is
        // sent before this batch has left the queue. A batch that took all the queue
        // held is followed by a plain read, as before: an upload of a few changes
        // ends without waiting on the worker.
        if (upload.batch.hasMore)
            readAhead.start(upload.batch.entries.last().clientId, kUploadBatchSize, upload.userId);
        // The profile row comes before the rows of the batch. A batch with no groups sends nothing
        // and needs no profile either.
        if (!upload.groups.isEmpty())
            co_await ensureCurrentProfile();
        for (qsizetype i = 0; i < upload.groups.size() && !stop.stop_requested(); ++i) {
            const UploadGroup& group = upload.groups.at(i);
            const CrudEntry& first = group.first();
            // The two patch paths take their changes off the queue one by one and look at the stop
            // request in between. A plain group is one unit and is taken off after its last
            // change. bulkWrites runs parallel to groups, so one index serves both.
            if (first.table == QLatin1String("tasks") && first.op == CrudEntry::Op::Patch) {
                co_await uploadTaskPatches(database, group, stop);
            } else if (first.table == QLatin1String("profiles") && first.op != CrudEntry::Op::Delete) {
                co_await uploadProfileChanges(database, group, stop);
            } else {
                co_await uploadGroup(database, first.table, first.op, group, upload.bulkWrites.at(i));
                completeThrough(database, group.last());
            }
        }
        // Stopped: what was not sent stays queued for the next connection.
        if (stop.stop_requested())
            co_return;
        // Takes off what remains of the batch. One without groups leaves the queue here, since the
        // loop above had nothing to mark. The stop check has to come first, or unsent changes
        // would be lost with it.
        database.complete(upload.batch);
        // Awaited after the batch has left the queue, so that nextUpload compares the read-ahead
        // with the queue's new head.
        std::optional<PreparedUpload> readBatch = co_await readAhead.take();
        next = nextUpload(database, std::move(readBatch));
    }
}

QCoro::Task<> KorvaneConnector::ensureCurrentProfile()
{
    const std::optional<SyncSession> session = m_backend.currentSession();
    // Done once per user and connector; a change of user makes the ids differ and runs it again.
    if (!session || session->userId.isEmpty() || m_lastEnsuredProfileUserId == session->userId)
        co_return;
    const QJsonArray rows = profileRows(*session, displayNameFor(session->email));
    try {
        // Ignoring duplicates leaves an existing profile as it is, so a name the user has chosen
        // is not overwritten by the one made from the email.
        co_await send(m_backend.upsert(QString::fromUtf8("profiles"), rows, QString::fromUtf8("id"),
                                       ConflictResolution::IgnoreDuplicates));
    } catch (const RestRefusal& refusal) {
        // A lasting refusal would refuse every later try too; holding the whole
        // queue behind it would stop every other change from going up.
        qWarning().noquote() << "Profile upsert refused, going on without it:" << refusal.message();
    }
    // Reached after a success and after a refusal. A SyncUploadError skips it, so the next upload
    // tries again.
    m_lastEnsuredProfileUserId = session->userId;
}

// Sends a group in the form its operation allows: puts as one upsert of all rows, deletes as one
// request with a list of ids, patches one by one because each has its own columns. If a patch in
// the middle is refused, uploadGroup sends the group again from its first change, so the earlier
// patches go out twice with the same values.
QCoro::Task<> KorvaneConnector::sendGroup(const QString& table, CrudEntry::Op op, const QList<CrudEntry>& changes)
{
    switch (op) {
    case CrudEntry::Op::Put: {
        QJsonArray rows;
        const std::optional<QString> userId = sessionUserId();
        for (const CrudEntry& change : changes)
            rows.append(rowFor(change, userId));
        co_await send(m_backend.upsert(table, rows, QString(), ConflictResolution::MergeDuplicates));
        break;
    }
    case CrudEntry::Op::Patch:
        for (const CrudEntry& change : changes) {
            QJsonObject row = rowFor(change, sessionUserId());
            // The id selects the row through the filter and is not a value to be written.
            row.remove(QString::fromUtf8("id"));
            // Nothing but the id was left. This happens when a task patch or a preferences patch
            // has already carried all columns of the change.
            if (row.isEmpty())
                continue;
            co_await send(m_backend.update(table, row, idFilter(QStringList(change.id))));
        }
        break;
    case CrudEntry::Op::Delete: {
        QStringList ids;
        for (const CrudEntry& change : changes)
            ids << change.id;
        co_await send(m_backend.remove(table, idFilter(ids)));
        break;
    }
    }
}

static void removeIntents(TaskPatchIntentStore& intents, const QList<StoredPatchIntent>& stored, const QString& taskId)
{
    QStringList intentIds;
    for (const StoredPatchIntent& intent : stored)
        intentIds << intent.id;
    // A failure is logged and goes no further: the patch has had its answer by now, and an error
    // of the local store must not hold up the queue.
    try {
        intents.remove(intentIds);
    } catch (const std::exception& error) {
        qWarning().noquote() << QString::fromUtf8("Не удалить намерения %1: %2").arg(taskId, QString::fromUtf8(error.what()));
    }
}

static bool isPermissionRefusal(const RestRefusal& refusal)
{
    // Either sign is enough, the error code or the HTTP status.
    return refusal.code() == QLatin1String("42501") || refusal.status() == 403;
}

void KorvaneConnector::undoRefused(SyncDatabase& database, const QString& table, const CrudEntry& change,
                                   const RestRefusal& refusal)
{
    // Other refusals leave the local row as it is; the change is then just not sent again.
    if (!isPermissionRefusal(refusal))
        return;
    // The server keeps its own copy and will never send the refused change back:
    // left alone, this device would show an edit no one else ever sees.
    try {
        SyncBucketStorage(database).restoreSyncedRow(table, change.id);
    } catch (const std::exception& error) {
        qWarning().noquote() << QString::fromUtf8("Could not undo refused %1 %2: %3").arg(table, change.id, QString::fromUtf8(error.what()));
        return;
    }
    // Reported after the row has been restored; a failed restore returns above without a report.
    UploadDropCount::instance().reportRefusal(table, change.id);
}

// Sends one group and settles its refusals, so that the caller can take the group off the queue
// when this returns. A refused group of three costs four requests: one for all, then one for each
// change, and a change refused on its own is counted and dropped while the other two go up. The
// recursion ends there, as a group of one is not split again. A SyncUploadError passes through and
// keeps the changes queued.
QCoro::Task<> KorvaneConnector::uploadGroup(SyncDatabase& database, QString table, CrudEntry::Op op, QList<CrudEntry> changes,
                                            std::optional<PreparedUpload::BulkWrite> bulkWrite)
{
    if (table == QLatin1String("project_pinned_info")) {
        // Each note save is judged alone: one may have to wait behind a kept text.
        if (changes.size() > 1) {
            for (const CrudEntry& change : changes)
                co_await uploadGroup(database, table, op, QList<CrudEntry>(1, change));
            co_return;
        }
        // Returning normally makes the caller take the change off the queue, so a note that is
        // held back counts as handled.
        if (holdBackPinnedNote(database, table, changes.first()))
            co_return;
    }
    std::optional<RestRefusal> refusal;
    try {
        // A prepared body covers the whole group. The single resends below do not pass it on and
        // build their rows in sendGroup.
        if (bulkWrite)
            co_await send(m_backend.upsertBuilt(table, bulkWrite->rows, bulkWrite->body, QString(),
                                                ConflictResolution::MergeDuplicates));
        else
            co_await sendGroup(table, op, changes);
    } catch (const RestRefusal& error) {
        refusal = error;
    }
    if (!refusal)
        co_return;
    if (changes.size() == 1) {
        // A kept note is neither counted as dropped nor undone.
        if (keepRefusedPinnedNote(database, table, changes.first(), *refusal))
            co_return;
        UploadDropCount::instance().increment();
        qWarning().noquote() << QString::fromUtf8("Skipped un-syncable %1 %2 %3: %4")
                                    .arg(table, lowerOpName(op), changes.first().id, refusal->message());
        undoRefused(database, table, changes.first(), *refusal);
        co_return;
    }
    // Resend one by one so that only the refused changes are dropped.
    for (const CrudEntry& change : changes) {
        const QList<CrudEntry> single(1, change);
        co_await uploadGroup(database, table, op, single);
    }
}

QCoro::Task<> KorvaneConnector::uploadTaskPatches(SyncDatabase& database, QList<CrudEntry> changes, std::stop_token stop)
{
    for (const CrudEntry& change : changes) {
        // Checked between changes, so a patch under way is finished and taken off the queue before
        // the stop takes effect.
        if (stop.stop_requested())
            co_return;
        co_await uploadTaskPatch(database, change);
        completeThrough(database, change);
    }
}

// Sends a task edit in two steps: the stored intents merged into one call of the server procedure,
// then the rest of the change as a plain update. The update carries the whole change instead if
// there are no intents, if the procedure was refused for a reason other than permission, or if it
// gave no outcome too many times.
QCoro::Task<> KorvaneConnector::uploadTaskPatch(SyncDatabase& database, CrudEntry change)
{
    const QString taskId = change.id;
    TaskPatchIntentStore intents(database.connection());
    QList<StoredPatchIntent> stored;
    // If the intents cannot be read, the list stays empty and the change goes up as a plain
    // update.
    try {
        stored = intents.intentsFor(taskId);
    } catch (const std::exception& error) {
        qWarning().noquote() << QString::fromUtf8("Не прочитать намерения для %1: %2").arg(taskId, QString::fromUtf8(error.what()));
    }
    if (stored.isEmpty()) {
        const QList<CrudEntry> single(1, change);
        co_await uploadGroup(database, QString::fromUtf8("tasks"), CrudEntry::Op::Patch, single);
        co_return;
    }

    // What is stored for the task goes up with this change. A later queued change of the same task
    // then finds those intents gone and, unless new ones were recorded, takes the plain path.
    const MergedTaskPatch merged = mergeTaskPatchIntents(stored);
    const QJsonObject parameters = patchParameters(taskId, merged);
    std::optional<RestRefusal> refusal;
    QJsonValue reply;
    try {
        reply = co_await send(m_backend.rpc(QString::fromUtf8("apply_task_patch"), parameters));
    } catch (const RestRefusal& error) {
        refusal = error;
    }

    if (refusal && isPermissionRefusal(*refusal)) {
        // Not this caller's to change (a viewer): sending the same edit as a plain
        // update would be refused as well, or skipped in silence by the service.
        removeIntents(intents, stored, taskId);
        UploadDropCount::instance().increment();
        undoRefused(database, QString::fromUtf8("tasks"), change, *refusal);
        co_return;
    }

    // Begins as the whole change and is cut down below just when the procedure has settled the
    // edited fields.
    CrudEntry remainder = change;
    const QString status = !refusal && reply.isObject() ? reply.toObject().value(QString::fromUtf8("status")).toString()
                                                        : QString();
    // A conflict is an outcome too: the server has decided about these fields, so they must not
    // follow in the plain update and overwrite its decision.
    const bool settled = status == QLatin1String("applied") || status == QLatin1String("conflict");
    if (refusal) {
        qWarning().noquote() << QString::fromUtf8("apply_task_patch недоступна (%1), обычный update для %2").arg(refusal->code(), taskId);
    } else if (!settled) {
        qWarning().noquote() << QString::fromUtf8("apply_task_patch для %1 вернула %2").arg(taskId, status.isEmpty() ? QString::fromUtf8("null") : status);
        // The server neither took nor refused the edit: the batch is tried again a
        // few times; then the whole change goes up as a plain update, so that the
        // queue never stalls behind it.
        const int tries = ++m_patchesWithoutOutcome[taskId];
        if (tries < kPatchOutcomeTries)
            throw SyncUploadError(200, QString::fromUtf8("apply_task_patch gave no outcome for %1").arg(taskId));
        UploadDropCount::instance().increment();
        qWarning().noquote() << QString::fromUtf8("apply_task_patch без результата %1 раза, обычный update для %2").arg(tries).arg(taskId);
    } else {
        if (status == QLatin1String("conflict")) {
            const QJsonValue revision = reply.toObject().value(QString::fromUtf8("revision"));
            qWarning().noquote() << QString::fromUtf8("Конфликт правки задачи %1; версия сервера %2")
                                        .arg(taskId, revision.isUndefined() ? QString::fromUtf8("?") : revision.toVariant().toString());
        }
        // The patch carried only the edited fields; the change's other columns
        // (completion, section, stamps) still have to go up.
        QJsonObject rest = change.data.value_or(QJsonObject{});
        // One patch field can stand for several columns; all of them are taken out of the plain
        // update.
        for (const QString& field : merged.fieldKeys()) {
            for (const QString& column : taskColumnsOfPatchField(field))
                rest.remove(column);
        }
        remainder.data = rest;
    }
    // An outcome was reached or the tries are used up, so the next edit of this task counts from
    // zero.
    m_patchesWithoutOutcome.remove(taskId);

    // Gone before the plain update is sent: if that fails and is tried again, the change finds no
    // intents and goes up whole as a plain update.
    removeIntents(intents, stored, taskId);
    const QList<CrudEntry> single(1, remainder);
    co_await uploadGroup(database, QString::fromUtf8("tasks"), CrudEntry::Op::Patch, single);
}

QCoro::Task<> KorvaneConnector::uploadProfileChanges(SyncDatabase& database, QList<CrudEntry> changes, std::stop_token stop)
{
    for (const CrudEntry& change : changes) {
        if (stop.stop_requested())
            co_return;
        co_await uploadProfileChange(database, change);
        completeThrough(database, change);
    }
}

// Sends the view preferences of the user's own profile as the stored patches that led to them,
// then the other columns as a plain write. Without a matching patch the change goes up whole, with
// the preferences as one text.
QCoro::Task<> KorvaneConnector::uploadProfileChange(SyncDatabase& database, CrudEntry change)
{
    const QString viewPrefsColumn = QString::fromUtf8("view_prefs");
    const QJsonObject data = change.data.value_or(QJsonObject{});
    const std::optional<QString> userId = sessionUserId();
    const QList<CrudEntry> whole(1, change);
    // Patches are kept for the signed-in user, so another profile or a change without a
    // preferences text has none to send.
    if (!userId || change.id != *userId || !data.value(viewPrefsColumn).isString()) {
        co_await uploadGroup(database, QString::fromUtf8("profiles"), change.op, whole);
        co_return;
    }
    ViewPrefsPatchStore store(database.connection());
    QList<PendingViewPrefsPatch> pending;
    try {
        pending = store.pending(*userId);
    } catch (const std::exception& error) {
        qWarning().noquote() << QString::fromUtf8("Could not read view preference patches: %1").arg(QString::fromUtf8(error.what()));
    }
    // The patches up to the one that left this write's text; the ones before it
    // belong to writes whose upload went before (their patches are sent again, which
    // applies nothing new).
    const QString textHash = ViewPrefsPatchStore::hashOf(data.value(viewPrefsColumn).toString());
    // Stops at the first match. With pending texts A, B and C and a change that holds B, last is
    // 1: A and B are sent now, and C waits for its own change.
    qsizetype last = -1;
    for (qsizetype i = 0; i < pending.size() && last < 0; ++i) {
        if (pending.at(i).textHash == textHash)
            last = i;
    }
    // Also the way taken when the patches could not be read, since the list is empty then.
    if (last < 0) {
        co_await uploadGroup(database, QString::fromUtf8("profiles"), change.op, whole);
        co_return;
    }
    QStringList sent;
    std::optional<RestRefusal> refusal;
    // Sent in order, up to the first refusal. A SyncUploadError leaves from here with all patches
    // still stored, so the retry begins again with the first.
    for (qsizetype i = 0; i <= last && !refusal; ++i) {
        try {
            co_await send(m_backend.rpc(QString::fromUtf8("apply_view_prefs_patch"), pending.at(i).parameters));
            sent << pending.at(i).key;
        } catch (const RestRefusal& error) {
            refusal = error;
        }
    }
    CrudEntry remainder = change;
    if (refusal) {
        // A backend without the procedure still takes the whole text, as before.
        qWarning().noquote() << QString::fromUtf8("apply_view_prefs_patch refused (%1: %2); the preferences go up whole")
                                    .arg(refusal->code(), refusal->message());
        // The whole text already contains these patches, so those that were not sent are forgotten
        // as well. The ones sent before the refusal are then listed twice, hence removeDuplicates.
        for (qsizetype i = 0; i <= last; ++i)
            sent << pending.at(i).key;
        sent.removeDuplicates();
    } else {
        QJsonObject rest = data;
        // The server has merged the patches into its own copy; sending the text as well would
        // replace that copy with this device's version.
        rest.remove(viewPrefsColumn);
        remainder.data = rest;
    }
    co_await uploadGroup(database, QString::fromUtf8("profiles"), change.op, QList<CrudEntry>(1, remainder));
    // Forgotten after the upload, not before: if it throws, the patches are still there for the
    // next try. A failure here is just logged, and the patches are sent once more with a later
    // change.
    try {
        store.remove(sent);
    } catch (const std::exception& error) {
        qWarning().noquote() << QString::fromUtf8("Could not forget sent view preference patches: %1").arg(QString::fromUtf8(error.what()));
    }
}

} // namespace korvane
