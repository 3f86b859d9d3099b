#include "database/sync/kept_pinned_note_store.h"

#include "database/sqlite/statement.h"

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
    return m_rows.value(keyFor(projectId));
}

KeptPinnedNoteStore::Layout KeptPinnedNoteStore::layout(const QString& projectId)
{
    const std::optional<QString> value = m_rows.value(layoutKeyFor(projectId));
    if (!value)
        return {};
    return layoutFrom(*value);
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
    m_rows.write(keyFor(projectId), text);
    m_rows.write(layoutKeyFor(projectId), layoutText);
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
    for (const LocalSettingRows::Row& row : m_rows.withPrefix(kLayoutPrefix)) {
        if (row.value && layoutFrom(*row.value).rows.contains(rowId))
            return row.keyRest;
    }
    return std::nullopt;
}

void KeptPinnedNoteStore::forget(const QString& projectId)
{
    m_rows.remove(keyFor(projectId));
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
    QStringList ids;
    for (const LocalSettingRows::Row& row : m_rows.withPrefix(kKeyPrefix))
        ids.append(row.keyRest);
    return ids;
}

} // namespace korvane
