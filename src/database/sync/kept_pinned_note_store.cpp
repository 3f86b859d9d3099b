#include "database/sync/kept_pinned_note_store.h"

#include "database/sqlite/statement.h"

#include <QDateTime>

namespace korvane {

namespace {

const QString kKeyPrefix = QStringLiteral("pinned_info_kept:");

QString keyFor(const QString& projectId)
{
    return kKeyPrefix + projectId;
}

} // namespace

void KeptPinnedNoteStore::keep(const QString& projectId, const QString& body)
{
    Statement write(m_connection, QStringLiteral("INSERT INTO settings (key, value, updated_at) VALUES (?1, ?2, ?3) "
                                                 "ON CONFLICT (key) DO UPDATE SET value = excluded.value, "
                                                 "updated_at = excluded.updated_at"));
    write.bindAll({keyFor(projectId), body, QDateTime::currentMSecsSinceEpoch()});
    write.execute();
}

std::optional<QString> KeptPinnedNoteStore::kept(const QString& projectId)
{
    Statement query(m_connection, QStringLiteral("SELECT value FROM settings WHERE key = ?1"));
    query.bindAll({keyFor(projectId)});
    if (!query.step() || query.isNull(0))
        return std::nullopt;
    return query.text(0);
}

void KeptPinnedNoteStore::forget(const QString& projectId)
{
    Statement remove(m_connection, QStringLiteral("DELETE FROM settings WHERE key = ?1"));
    remove.bindAll({keyFor(projectId)});
    remove.execute();
}

QStringList KeptPinnedNoteStore::projects()
{
    Statement query(m_connection, QStringLiteral("SELECT substr(key, ?1) FROM settings WHERE substr(key, 1, ?2) = ?3"));
    query.bindAll({qint64(kKeyPrefix.size() + 1), qint64(kKeyPrefix.size()), kKeyPrefix});
    QStringList ids;
    while (query.step())
        ids.append(query.text(0));
    return ids;
}

} // namespace korvane
