#include "database/sync/kept_pinned_note_store.h"

#include "database/sqlite/statement.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvane {

namespace {

const QString kKeyPrefix = QStringLiteral("pinned_info_kept:");
// Where the kept text's last part starts and which queued changes were made on it.
const QString kLayoutPrefix = QStringLiteral("pinned_info_kept_layout:");
const QString kPartSeparator = QStringLiteral("\n\n");

QString keyFor(const QString& projectId)
{
    return kKeyPrefix + projectId;
}

QString layoutKeyFor(const QString& projectId)
{
    return kLayoutPrefix + projectId;
}

} // namespace

std::optional<QString> KeptPinnedNoteStore::kept(const QString& projectId)
{
    Statement query(m_connection, QStringLiteral("SELECT value FROM settings WHERE key = ?1"));
    query.bindAll({keyFor(projectId)});
    if (!query.step() || query.isNull(0))
        return std::nullopt;
    return query.text(0);
}

KeptPinnedNoteStore::Layout KeptPinnedNoteStore::layout(const QString& projectId)
{
    Statement query(m_connection, QStringLiteral("SELECT value FROM settings WHERE key = ?1"));
    query.bindAll({layoutKeyFor(projectId)});
    if (!query.step() || query.isNull(0))
        return {};
    return layoutFrom(query.text(0));
}

KeptPinnedNoteStore::Layout KeptPinnedNoteStore::layoutFrom(const QString& value)
{
    Layout found;
    const QJsonObject object = QJsonDocument::fromJson(value.toUtf8()).object();
    found.stored = true;
    found.lastPartStart = qsizetype(object.value(QStringLiteral("last")).toDouble());
    const QJsonObject rows = object.value(QStringLiteral("rows")).toObject();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        found.rows.insert(it.key(), qint64(it.value().toDouble()));
    return found;
}

void KeptPinnedNoteStore::write(const QString& projectId, const QString& text, const Layout& layout)
{
    QJsonObject rows;
    for (auto it = layout.rows.cbegin(); it != layout.rows.cend(); ++it)
        rows.insert(it.key(), it.value());
    const QJsonObject layoutObject{{QStringLiteral("last"), qint64(layout.lastPartStart)}, {QStringLiteral("rows"), rows}};
    const QString layoutText = QString::fromUtf8(QJsonDocument(layoutObject).toJson(QJsonDocument::Compact));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    Statement upsert(m_connection, QStringLiteral("INSERT INTO settings (key, value, updated_at) VALUES (?1, ?2, ?3) "
                                                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value, "
                                                  "updated_at = excluded.updated_at"));
    upsert.bindAll({keyFor(projectId), text, now});
    upsert.execute();
    upsert.reset();
    upsert.bindAll({layoutKeyFor(projectId), layoutText, now});
    upsert.execute();
}

void KeptPinnedNoteStore::keepRefused(const QString& projectId, const QString& rowId, const QString& body,
                                      qint64 queuedThrough)
{
    const std::optional<QString> current = kept(projectId);
    Layout next = layout(projectId);
    next.rows.insert(rowId, queuedThrough);
    QString text = current.value_or(QString());
    if (!current || current->isEmpty()) {
        text = body;
        next.lastPartStart = 0;
    } else if (!body.isEmpty() && current->mid(next.lastPartStart) != body) {
        next.lastPartStart = current->size() + kPartSeparator.size();
        text = *current + kPartSeparator + body;
    }
    write(projectId, text, next);
}

void KeptPinnedNoteStore::keepHeldBack(const QString& projectId, const QString& rowId, const QString& body,
                                       qint64 queuedThrough)
{
    const std::optional<QString> current = kept(projectId);
    Layout next = layout(projectId);
    next.rows.insert(rowId, queuedThrough);
    QString text = current.value_or(body);
    if (!current)
        next.lastPartStart = 0;
    else if (!body.isEmpty())
        text = current->left(next.lastPartStart) + body;
    write(projectId, text, next);
}

bool KeptPinnedNoteStore::madeOnKeptRow(const QString& projectId, const QString& rowId, qint64 clientId)
{
    const Layout found = layout(projectId);
    if (!found.stored)
        return kept(projectId).has_value();
    const auto row = found.rows.constFind(rowId);
    return row != found.rows.cend() && clientId <= row.value();
}

std::optional<QString> KeptPinnedNoteStore::projectOfRow(const QString& rowId)
{
    Statement query(m_connection,
                    QStringLiteral("SELECT substr(key, ?1), value FROM settings WHERE substr(key, 1, ?2) = ?3"));
    query.bindAll({qint64(kLayoutPrefix.size() + 1), qint64(kLayoutPrefix.size()), kLayoutPrefix});
    while (query.step()) {
        if (!query.isNull(1) && layoutFrom(query.text(1)).rows.contains(rowId))
            return query.text(0);
    }
    return std::nullopt;
}

void KeptPinnedNoteStore::forget(const QString& projectId)
{
    Statement remove(m_connection, QStringLiteral("DELETE FROM settings WHERE key = ?1"));
    remove.bindAll({keyFor(projectId)});
    remove.execute();
}

bool KeptPinnedNoteStore::forgetShown(const QString& projectId, const QString& shown)
{
    // One statement, so a text kept by the upload in between is never taken with it.
    Statement remove(m_connection, QStringLiteral("DELETE FROM settings WHERE key = ?1 AND value = ?2"));
    remove.bindAll({keyFor(projectId), shown});
    return remove.execute() > 0;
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
