/*
 * Keeps unsaved editor text as rows of the local settings, one per task, keyed by a prefix and the
 * task id. The value is a small JSON object with the title and the text.
 */
#include "database/kept_task_edit_store.h"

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
    // A value that is not a JSON object reads as an empty one, giving an entry with its task id
    // but empty title and text.
    const QJsonObject object = QJsonDocument::fromJson(value.toUtf8()).object();
    return {taskId, object.value(QStringLiteral("title")).toString(), object.value(QStringLiteral("text")).toString()};
}

} // namespace

void KeptTaskEditStore::keep(const QString& taskId, const QString& taskTitle, const QString& text)
{
    QString body = text;
    // Keeping "a" and then "b" stores both with a blank line between, while keeping "a" twice
    // stores it once. The title is always the latest one.
    if (const std::optional<Entry> earlier = kept(taskId); earlier && !earlier->text.isEmpty() && earlier->text != text)
        body = earlier->text + QStringLiteral("\n\n") + text;
    const QJsonObject value{{QStringLiteral("title"), taskTitle}, {QStringLiteral("text"), body}};
    m_rows.write(keptKeyFor(taskId), QString::fromUtf8(QJsonDocument(value).toJson(QJsonDocument::Compact)));
}

std::optional<KeptTaskEditStore::Entry> KeptTaskEditStore::kept(const QString& taskId)
{
    const std::optional<QString> value = m_rows.value(keptKeyFor(taskId));
    if (!value)
        return std::nullopt;
    return keptEntryFrom(taskId, *value);
}

void KeptTaskEditStore::forget(const QString& taskId)
{
    m_rows.remove(keptKeyFor(taskId));
}

QList<KeptTaskEditStore::Entry> KeptTaskEditStore::all()
{
    QList<Entry> entries;
    // The rest of the key, after the prefix, is the task id.
    for (const LocalSettingRows::Row& row : m_rows.withPrefix(kKeyPrefix))
        entries.append(keptEntryFrom(row.keyRest, row.value.value_or(QString())));
    return entries;
}

} // namespace korvane
