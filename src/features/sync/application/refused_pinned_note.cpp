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
        if (!query.step())
            return std::nullopt;
        projectId = projectId.value_or(query.text(0));
        body = body.value_or(query.text(1));
    }
    return std::pair{*projectId, *body};
}

// Keeps the change's text aside, puts the server's copy of the note back and reports it.
void keepAside(SyncDatabase& database, const QString& table, const CrudEntry& change)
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
        KeptPinnedNoteStore store(connection);
        // A clear held back behind a kept text leaves that text to be offered: the
        // person then sees it and may still clear the note.
        if (!isClear(change.data.value_or(QJsonObject())) || !store.kept(projectId))
            store.keep(projectId, kept->second);
        SyncBucketStorage(database).restoreSyncedRow(table, change.id);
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
    keepAside(database, table, change);
    return true;
}

bool holdBackPinnedNote(SyncDatabase& database, const QString& table, const CrudEntry& change)
{
    if (table != QLatin1String("project_pinned_info"))
        return false;
    std::optional<std::pair<QString, QString>> note;
    try {
        note = projectAndText(database.connection(), change);
        if (!note || !KeptPinnedNoteStore(database.connection()).kept(note->first))
            return false;
    } catch (const std::exception& error) {
        qWarning() << "sync: could not look for a kept pinned note" << change.id << error.what();
        return false;
    }
    keepAside(database, table, change);
    return true;
}

} // namespace korvane
