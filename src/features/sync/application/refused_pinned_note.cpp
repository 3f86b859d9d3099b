#include "features/sync/application/refused_pinned_note.h"

#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/crud_entry.h"
#include "database/sync/kept_pinned_note_store.h"
#include "database/sync/sync_bucket_storage.h"
#include "database/sync/sync_database.h"
#include "features/sync/application/rest_refusal.h"
#include "features/sync/application/upload_drop_count.h"

#include <QDebug>

namespace korvane {

namespace {

bool isPinnedNoteConflict(const QString& table, const RestRefusal& refusal)
{
    return table == QLatin1String("project_pinned_info") && refusal.code() == QLatin1String("P0001")
        && refusal.message() == QLatin1String("pinned_info_conflict");
}

bool isClear(const QJsonObject& data)
{
    const QJsonValue deletedAt = data.value(QStringLiteral("deleted_at"));
    return !deletedAt.isNull() && !deletedAt.isUndefined();
}

// The change's own text and project where it carries them, else the row's: a later
// edit still queued must not be kept as the server's text that a restore put back.
// A clear's text is the empty note it asked for: kept, it is offered like a text, so
// the person sees the note that is there and chooses to keep it or to clear it.
std::optional<std::pair<QString, QString>> projectAndText(Connection& connection, const CrudEntry& change)
{
    const QJsonObject data = change.data.value_or(QJsonObject());
    std::optional<QString> projectId;
    std::optional<QString> body;
    if (data.value(QStringLiteral("project_id")).isString())
        projectId = data.value(QStringLiteral("project_id")).toString();
    if (isClear(data))
        body = QString();
    else if (data.value(QStringLiteral("body")).isString())
        body = data.value(QStringLiteral("body")).toString();
    if (!projectId || !body) {
        Statement query(connection, QStringLiteral("SELECT project_id, body FROM project_pinned_info WHERE id = ?1"));
        query.bindAll({change.id});
        if (query.step()) {
            projectId = projectId.value_or(query.text(0));
            body = body.value_or(query.text(1));
        } else if (!projectId) {
            // A first note the backend refused is gone from this device; a later save
            // of it still belongs to the text kept from it.
            projectId = KeptPinnedNoteStore(connection).projectOfRow(change.id);
        }
    }
    if (!projectId || !body)
        return std::nullopt;
    return std::pair{*projectId, *body};
}

enum class KeepReason { Refused, HeldBack };

// Keeps the change's text aside and reports it. A refused change puts the server's
// copy of the note back. A held-back one was made before an earlier put-back of its
// row, so the row already shows the server's copy or newer changes made on it, which
// a second put-back would wipe unsent.
void keepAside(SyncDatabase& database, const QString& table, const CrudEntry& change, KeepReason reason)
{
    QString projectId;
    try {
        Connection& connection = database.connection();
        Transaction transaction(connection);
        const auto kept = projectAndText(connection, change);
        if (!kept) {
            qWarning() << "sync: refused pinned note" << change.id << "is gone; nothing to keep";
            return;
        }
        projectId = kept->first;
        SyncBucketStorage storage(database);
        KeptPinnedNoteStore store(connection);
        if (reason == KeepReason::Refused) {
            storage.restoreSyncedRow(table, change.id);
            store.keepRefused(projectId, change.id, kept->second, storage.uploadQueueSequence());
        } else {
            // A text kept by an older version does not say whether the row was put back.
            if (!store.knowsPutBack(projectId, change.id))
                storage.restoreSyncedRow(table, change.id);
            store.keepHeldBack(projectId, change.id, kept->second);
        }
        transaction.commit();
    } catch (const std::exception& error) {
        // Left in place, the text stays on this device as it was typed.
        qWarning() << "sync: could not keep the refused pinned note" << change.id << error.what();
        return;
    }
    UploadDropCount::instance().reportPinnedNoteConflict(projectId);
}

} // namespace

bool keepRefusedPinnedNote(SyncDatabase& database, const QString& table, const CrudEntry& change,
                           const RestRefusal& refusal)
{
    if (!isPinnedNoteConflict(table, refusal))
        return false;
    keepAside(database, table, change, KeepReason::Refused);
    return true;
}

bool holdBackPinnedNote(SyncDatabase& database, const QString& table, const CrudEntry& change)
{
    if (table != QLatin1String("project_pinned_info"))
        return false;
    try {
        const std::optional<std::pair<QString, QString>> note = projectAndText(database.connection(), change);
        if (!note || !KeptPinnedNoteStore(database.connection()).madeOnKeptRow(note->first, change.id, change.clientId))
            return false;
    } catch (const std::exception& error) {
        qWarning() << "sync: could not look for a kept pinned note" << change.id << error.what();
        return false;
    }
    keepAside(database, table, change, KeepReason::HeldBack);
    return true;
}

} // namespace korvane
