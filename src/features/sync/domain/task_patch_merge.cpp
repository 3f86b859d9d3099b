/*
 * Folds the stored edits of one task into a single patch, and maps patch fields to columns of the
 * tasks table. The merge parses each intent's JSON text and keeps the fields in a list, searched
 * by name, so that their order survives.
 */
#include "features/sync/domain/task_patch_merge.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace korvane {

QStringList MergedTaskPatch::fieldKeys() const
{
    QStringList keys;
    for (const auto& [key, change] : fields)
        keys << key;
    return keys;
}

// QJsonObject sorts its keys, so the order of first appearance is kept by fieldKeys() but not
// here.
QJsonObject MergedTaskPatch::toJsonObject() const
{
    QJsonObject object;
    for (const auto& [key, change] : fields)
        object.insert(key, QJsonObject{{QStringLiteral("base"), change.first}, {QStringLiteral("next"), change.second}});
    return object;
}

MergedTaskPatch mergeTaskPatchIntents(const QList<StoredPatchIntent>& intents)
{
    MergedTaskPatch merged;
    // Taken from the oldest intent even if its text is skipped below; a missing revision counts as
    // 0.
    if (!intents.isEmpty())
        merged.baseRevision = intents.first().baseRevision.value_or(0);
    for (const StoredPatchIntent& intent : intents) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(intent.fields.value_or(QStringLiteral("{}")).toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            continue;
        const QJsonObject fields = document.object();
        for (auto field = fields.begin(); field != fields.end(); ++field) {
            if (!field->isObject())
                continue;
            const QJsonObject change = field->toObject();
            const QJsonValue next = change.value(QStringLiteral("next"));
            auto existing = std::find_if(merged.fields.begin(), merged.fields.end(),
                                         [&](const auto& entry) { return entry.first == field.key(); });
            // A title edited A to B and then B to C is stored as base A, next B; the second edit
            // replaces just next, leaving base A, next C.
            if (existing == merged.fields.end())
                merged.fields.append({field.key(), {change.value(QStringLiteral("base")), next}});
            else
                existing->second.second = next;
        }
    }
    return merged;
}

QStringList taskColumnsOfPatchField(const QString& field)
{
    static const QHash<QString, QStringList> columns{
        {QStringLiteral("reminder"), {QStringLiteral("reminder_at")}},
        {QStringLiteral("recurrence"), {QStringLiteral("recurrence_rule")}},
        {QStringLiteral("project"), {QStringLiteral("project_id")}},
        {QStringLiteral("section"), {QStringLiteral("section_id")}},
        {QStringLiteral("archive"), {QStringLiteral("is_archived")}},
        {QStringLiteral("fee"), {QStringLiteral("fee_amount"), QStringLiteral("fee_currency")}},
        {QStringLiteral("labels"), {}}};
    // A field not listed is its own column, as with "title"; "labels" gives an empty list, since
    // labels are kept in task_labels.
    return columns.value(field, QStringList{field});
}

} // namespace korvane
