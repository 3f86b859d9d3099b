#include "database/kept_task_edit_store.h"

#include "database/sqlite/statement.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvane {

namespace {

const QString kKeyPrefix = QStringLiteral("task_edit_kept:");

QString keptKeyFor(const QString& taskId)
{
    return kKeyPrefix + taskId;
}

KeptTaskEditStore::Entry keptEntryFrom(const QString& taskId, const QString& value)
{
    const QJsonObject object = QJsonDocument::fromJson(value.toUtf8()).object();
    return {taskId, object.value(QStringLiteral("title")).toString(), object.value(QStringLiteral("text")).toString()};
}

} // namespace

void KeptTaskEditStore::keep(const QString& taskId, const QString& taskTitle, const QString& text)
{
    QString body = text;
    if (const std::optional<Entry> earlier = kept(taskId); earlier && !earlier->text.isEmpty() && earlier->text != text)
        body = earlier->text + QStringLiteral("\n\n") + text;
    const QJsonObject value{{QStringLiteral("title"), taskTitle}, {QStringLiteral("text"), body}};
    Statement write(m_connection, QStringLiteral("INSERT INTO settings (key, value, updated_at) VALUES (?1, ?2, ?3) "
                                                 "ON CONFLICT (key) DO UPDATE SET value = excluded.value, "
                                                 "updated_at = excluded.updated_at"));
    write.bindAll({keptKeyFor(taskId), QString::fromUtf8(QJsonDocument(value).toJson(QJsonDocument::Compact)),
                   QDateTime::currentMSecsSinceEpoch()});
    write.execute();
}

std::optional<KeptTaskEditStore::Entry> KeptTaskEditStore::kept(const QString& taskId)
{
    Statement query(m_connection, QStringLiteral("SELECT value FROM settings WHERE key = ?1"));
    query.bindAll({keptKeyFor(taskId)});
    if (!query.step() || query.isNull(0))
        return std::nullopt;
    return keptEntryFrom(taskId, query.text(0));
}

void KeptTaskEditStore::forget(const QString& taskId)
{
    Statement remove(m_connection, QStringLiteral("DELETE FROM settings WHERE key = ?1"));
    remove.bindAll({keptKeyFor(taskId)});
    remove.execute();
}

QList<KeptTaskEditStore::Entry> KeptTaskEditStore::all()
{
    Statement query(m_connection,
                    QStringLiteral("SELECT substr(key, ?1), value FROM settings WHERE substr(key, 1, ?2) = ?3"));
    query.bindAll({qint64(kKeyPrefix.size() + 1), qint64(kKeyPrefix.size()), kKeyPrefix});
    QList<Entry> entries;
    while (query.step())
        entries.append(keptEntryFrom(query.text(0), query.text(1)));
    return entries;
}

} // namespace korvane
