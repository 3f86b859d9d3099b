#include "features/sync/application/korvane_connector.h"

#include "database/sync/sync_database.h"
#include "database/sync/sync_upload_error.h"
#include "database/sync/task_patch_intent_store.h"
#include "features/sync/application/postgrest_filter.h"
#include "features/sync/application/rest_refusal.h"
#include "features/sync/application/upload_drop_count.h"
#include "features/sync/domain/task_patch_merge.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace korvane {

namespace {

QByteArray jsonText(const QJsonValue& value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

bool isPassingFailure(int status)
{
    return status == 401 || status == 408 || status == 429 || status >= 500;
}

QString refusalMessage(const QByteArray& body, int status, QString* code)
{
    const QJsonObject error = QJsonDocument::fromJson(body).object();
    *code = error.value(QString::fromUtf8("code")).toVariant().toString();
    const QString message = error.value(QString::fromUtf8("message")).toString();
    return message.isEmpty() ? QString::fromUtf8("HTTP %1").arg(status) : message;
}

QString lowerOpName(CrudEntry::Op op)
{
    return CrudEntry::opName(op).toLower();
}

} // namespace

KorvaneConnector::KorvaneConnector(SyncBackend& backend)
    : m_backend(backend)
{
}

QCoro::Task<std::optional<SyncCredentials>> KorvaneConnector::fetchCredentials()
{
    const std::optional<SyncSession> session = m_backend.currentSession();
    if (!session || session->accessToken.isEmpty())
        co_return std::nullopt;
    SyncCredentials credentials;
    credentials.endpoint = m_backend.syncEndpoint();
    credentials.token = session->accessToken;
    credentials.userId = session->userId;
    if (session->expiresAt)
        credentials.expiresAt = QDateTime::fromSecsSinceEpoch(*session->expiresAt, Qt::UTC);
    co_return credentials;
}

QCoro::Task<> KorvaneConnector::invalidateCredentials()
{
    co_await m_backend.refreshSession();
}

std::optional<QString> KorvaneConnector::displayNameFor(const std::optional<QString>& email)
{
    if (!email || email->trimmed().isEmpty())
        return std::nullopt;
    const qsizetype at = email->indexOf(QLatin1Char('@'));
    return at < 0 ? *email : email->left(at);
}

QList<CrudEntry> KorvaneConnector::uploadableCrud(const QList<CrudEntry>& changes) const
{
    const std::optional<SyncSession> session = m_backend.currentSession();
    const QString userId = session ? session->userId : QString();
    QList<CrudEntry> kept;
    for (const CrudEntry& change : changes) {
        if (change.table != QLatin1String("profiles") || (!userId.isEmpty() && change.id == userId))
            kept.append(change);
    }
    return kept;
}

QJsonObject KorvaneConnector::rowFor(const CrudEntry& change) const
{
    QJsonObject row = change.data.value_or(QJsonObject{});
    row.insert(QString::fromUtf8("id"), change.id);
    const std::optional<SyncSession> session = m_backend.currentSession();
    if (session && change.op == CrudEntry::Op::Put && isOwnedTable(change.table) && hasUserIdColumn(change.table)
        && row.value(QString::fromUtf8("user_id")).isNull()) {
        row.insert(QString::fromUtf8("user_id"), session->userId);
    }
    return coerceUploadBooleans(change.table, row);
}

QCoro::Task<RestAnswer> KorvaneConnector::call(RestCall restCall)
{
    const RestAnswer answer = co_await m_backend.send(std::move(restCall));
    if (answer.status == 0)
        throw SyncUploadError(0, QString::fromUtf8("no answer from the backend: %1").arg(answer.networkError));
    if (answer.status >= 200 && answer.status < 300)
        co_return answer;
    QString code;
    const QString message = refusalMessage(answer.body, answer.status, &code);
    if (isPassingFailure(answer.status))
        throw SyncUploadError(answer.status, QString::fromUtf8("HTTP %1: %2").arg(answer.status).arg(message));
    throw RestRefusal(answer.status, code, message);
}

QCoro::Task<> KorvaneConnector::uploadData(SyncDatabase& database)
{
    while (const std::optional<CrudBatch> batch = database.nextCrudBatch(100)) {
        const QList<UploadGroup> groups = groupConsecutiveUploadOps(uploadableCrud(batch->entries));
        if (!groups.isEmpty())
            co_await ensureCurrentProfile();
        for (const UploadGroup& group : groups) {
            const CrudEntry& first = group.first();
            if (first.table == QLatin1String("tasks") && first.op == CrudEntry::Op::Patch)
                co_await uploadTaskPatches(database, group);
            else
                co_await uploadGroup(first.table, first.op, group);
        }
        database.complete(*batch);
    }
}

QCoro::Task<> KorvaneConnector::ensureCurrentProfile()
{
    const std::optional<SyncSession> session = m_backend.currentSession();
    if (!session || session->userId.isEmpty() || m_lastEnsuredProfileUserId == session->userId)
        co_return;
    QJsonObject row{{QString::fromUtf8("id"), session->userId},
                    {QString::fromUtf8("email"), session->email ? QJsonValue(*session->email) : QJsonValue()}};
    const std::optional<QString> displayName = displayNameFor(session->email);
    row.insert(QString::fromUtf8("display_name"), displayName ? QJsonValue(*displayName) : QJsonValue());
    RestCall upsert{RestCall::Method::Post, QString::fromUtf8("profiles"), QString::fromUtf8("on_conflict=id"), jsonText(row),
                    QString::fromUtf8("resolution=ignore-duplicates")};
    try {
        co_await call(std::move(upsert));
    } catch (const RestRefusal& refusal) {
        // A lasting refusal would refuse every later try too; holding the whole
        // queue behind it would stop every other change from going up.
        qWarning().noquote() << "Profile upsert refused, going on without it:" << refusal.message();
    }
    m_lastEnsuredProfileUserId = session->userId;
}

QCoro::Task<> KorvaneConnector::sendGroup(const QString& table, CrudEntry::Op op, const QList<CrudEntry>& changes)
{
    switch (op) {
    case CrudEntry::Op::Put: {
        QJsonValue body;
        if (changes.size() == 1) {
            body = rowFor(changes.first());
        } else {
            QJsonArray rows;
            for (const CrudEntry& change : changes)
                rows.append(rowFor(change));
            body = rows;
        }
        RestCall upsert{RestCall::Method::Post, table, QString(), jsonText(body), QString::fromUtf8("resolution=merge-duplicates")};
        co_await call(std::move(upsert));
        break;
    }
    case CrudEntry::Op::Patch:
        for (const CrudEntry& change : changes) {
            QJsonObject row = rowFor(change);
            row.remove(QString::fromUtf8("id"));
            if (row.isEmpty())
                continue;
            RestCall update{RestCall::Method::Patch, table, postgrestEqFilter(QString::fromUtf8("id"), change.id), jsonText(row), QString()};
            co_await call(std::move(update));
        }
        break;
    case CrudEntry::Op::Delete: {
        QStringList ids;
        for (const CrudEntry& change : changes)
            ids << change.id;
        const QString filter = ids.size() == 1 ? postgrestEqFilter(QString::fromUtf8("id"), ids.first())
                                               : postgrestInFilter(QString::fromUtf8("id"), ids);
        RestCall remove{RestCall::Method::Delete, table, filter, QByteArray(), QString()};
        co_await call(std::move(remove));
        break;
    }
    }
}

QCoro::Task<> KorvaneConnector::uploadGroup(QString table, CrudEntry::Op op, QList<CrudEntry> changes)
{
    std::optional<RestRefusal> refusal;
    try {
        co_await sendGroup(table, op, changes);
    } catch (const RestRefusal& error) {
        refusal = error;
    }
    if (!refusal)
        co_return;
    if (changes.size() == 1) {
        UploadDropCount::instance().increment();
        qWarning().noquote() << QString::fromUtf8("Skipped un-syncable %1 %2 %3: %4")
                                    .arg(table, lowerOpName(op), changes.first().id, refusal->message());
        co_return;
    }
    // Resend one by one so that only the refused changes are dropped.
    for (const CrudEntry& change : changes) {
        const QList<CrudEntry> single(1, change);
        co_await uploadGroup(table, op, single);
    }
}

QCoro::Task<> KorvaneConnector::uploadTaskPatches(SyncDatabase& database, QList<CrudEntry> changes)
{
    for (const CrudEntry& change : changes)
        co_await uploadTaskPatch(database, change);
}

QCoro::Task<> KorvaneConnector::uploadTaskPatch(SyncDatabase& database, CrudEntry change)
{
    const QString taskId = change.id;
    TaskPatchIntentStore intents(database.connection());
    QList<StoredPatchIntent> stored;
    try {
        stored = intents.intentsFor(taskId);
    } catch (const std::exception& error) {
        qWarning().noquote() << QString::fromUtf8("Не прочитать намерения для %1: %2").arg(taskId, QString::fromUtf8(error.what()));
    }
    if (stored.isEmpty()) {
        const QList<CrudEntry> single(1, change);
        co_await uploadGroup(QString::fromUtf8("tasks"), CrudEntry::Op::Patch, single);
        co_return;
    }

    const MergedTaskPatch merged = mergeTaskPatchIntents(stored);
    OrderedJsonObject parameters;
    parameters.insert(QString::fromUtf8("p_task_id"), taskId);
    parameters.insert(QString::fromUtf8("p_base_revision"), merged.baseRevision);
    parameters.insert(QString::fromUtf8("p_fields"), merged.toJson());
    std::optional<RestRefusal> refusal;
    RestAnswer answer;
    RestCall patchCall{RestCall::Method::Post, QString::fromUtf8("rpc/apply_task_patch"), QString(),
                       parameters.toJson().toUtf8(), QString()};
    try {
        answer = co_await call(std::move(patchCall));
    } catch (const RestRefusal& error) {
        refusal = error;
    }

    CrudEntry remainder = change;
    if (refusal) {
        qWarning().noquote() << QString::fromUtf8("apply_task_patch недоступна (%1), обычный update для %2").arg(refusal->code(), taskId);
    } else {
        const QJsonDocument reply = QJsonDocument::fromJson(answer.body);
        const QString status = reply.isObject() ? reply.object().value(QString::fromUtf8("status")).toString() : QString();
        if (status == QLatin1String("conflict")) {
            const QJsonValue revision = reply.object().value(QString::fromUtf8("revision"));
            qWarning().noquote() << QString::fromUtf8("Конфликт правки задачи %1; версия сервера %2")
                                        .arg(taskId, revision.isUndefined() ? QString::fromUtf8("?") : revision.toVariant().toString());
        } else if (status != QLatin1String("applied")) {
            // The server neither took nor refused the edit: keep the intents and try
            // the batch again later rather than lose the edit.
            qWarning().noquote() << QString::fromUtf8("apply_task_patch для %1 вернула %2").arg(taskId, status.isEmpty() ? QString::fromUtf8("null") : status);
            throw SyncUploadError(answer.status, QString::fromUtf8("apply_task_patch gave no outcome for %1").arg(taskId));
        }
        // The patch carried only the edited fields; the change's other columns
        // (completion, section, stamps) still have to go up.
        QJsonObject rest = change.data.value_or(QJsonObject{});
        for (const QString& field : merged.fieldKeys()) {
            for (const QString& column : taskColumnsOfPatchField(field))
                rest.remove(column);
        }
        remainder.data = rest;
    }

    QStringList intentIds;
    for (const StoredPatchIntent& intent : stored)
        intentIds << intent.id;
    try {
        intents.remove(intentIds);
    } catch (const std::exception& error) {
        qWarning().noquote() << QString::fromUtf8("Не удалить намерения %1: %2").arg(taskId, QString::fromUtf8(error.what()));
    }
    const QList<CrudEntry> single(1, remainder);
    co_await uploadGroup(QString::fromUtf8("tasks"), CrudEntry::Op::Patch, single);
}

} // namespace korvane
