/*
 * Reads the JSON text of an attempted patch into a list of conflicts and gives field keys their
 * Russian labels. Qt's parser supplies the values, and a scan of the raw text supplies only the
 * order of the keys. Text that does not parse to an object yields an empty list.
 */
#include "features/tasks/domain/task_field_conflict.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace korvane {

namespace {

// A JSON object member by member in text order: QJsonObject sorts its keys, and the
// banner shows the fields in the order the server wrote them.
QList<std::pair<QString, QJsonValue>> membersInTextOrder(const QString& text)
{
    // Parsing comes first so that the scan below may assume balanced brackets and closed strings.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return {};
    const QJsonObject object = document.object();
    // Rebuild the text order by scanning the keys at the top level of the text.
    QList<std::pair<QString, QJsonValue>> members;
    // A repeated key is listed once, at its first position, with the value the parsed object
    // holds.
    QSet<QString> seen;
    const QByteArray utf8 = text.toUtf8();
    int depth = 0;
    // True after the outer "{" or a comma at depth 1, which tells keys from string values. In
    // {"a":{"base":1},"b":{}} the scan takes a, ignores base at depth 2, and takes b after the
    // comma.
    bool expectKey = false;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        if (c == '"') {
            qsizetype end = i + 1;
            // A backslash skips two bytes, so an escaped quote does not end the string. Bytes are
            // enough here: UTF-8 multi-byte characters contain neither quote nor backslash bytes.
            while (end < utf8.size() && utf8.at(end) != '"')
                end += utf8.at(end) == '\\' ? 2 : 1;
            if (depth == 1 && expectKey) {
                // The quoted slice is wrapped in an array so that Qt decodes its escapes;
                // otherwise an escaped key would not match the one in `object`.
                const QString key = QJsonDocument::fromJson("[" + utf8.mid(i, end - i + 1) + "]").array().at(0).toString();
                if (object.contains(key) && !seen.contains(key)) {
                    seen.insert(key);
                    members.append({key, object.value(key)});
                }
                expectKey = false;
            }
            // Resumes after the closing quote, so brackets and commas inside strings do not
            // disturb the depth.
            i = end;
        } else if (c == '{' || c == '[') {
            ++depth;
            expectKey = depth == 1;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expectKey = true;
        }
    }
    return members;
}

} // namespace

QJsonObject TaskFieldConflict::toJson() const
{
    // The field key is not part of the result.
    return {{QStringLiteral("base"), base}, {QStringLiteral("next"), next}, {QStringLiteral("server"), server}};
}

QList<TaskFieldConflict> parseConflictFields(const QString& attemptedPatch)
{
    QList<TaskFieldConflict> fields;
    for (const auto& [key, value] : membersInTextOrder(attemptedPatch)) {
        // A member that is not an object cannot hold the three values and is skipped.
        if (!value.isObject())
            continue;
        const QJsonObject member = value.toObject();
        // A missing value reads as null, like an explicit one.
        const auto read = [&member](const char* name) {
            const QJsonValue found = member.value(QLatin1String(name));
            return found.isUndefined() ? QJsonValue(QJsonValue::Null) : found;
        };
        fields.append({key, read("base"), read("next"), read("server")});
    }
    return fields;
}

QString conflictFieldLabel(const QString& field)
{
    // Built once, on the first call. Both fee keys share a label, so conflicts in amount and
    // currency read the same.
    static const QHash<QString, QString> labels{
        {QStringLiteral("title"), QStringLiteral("Название")},
        {QStringLiteral("note"), QStringLiteral("Описание")},
        {QStringLiteral("due_date"), QStringLiteral("Дата")},
        {QStringLiteral("deadline"), QStringLiteral("Дедлайн")},
        {QStringLiteral("reminder_at"), QStringLiteral("Напоминание")},
        {QStringLiteral("ends_at"), QStringLiteral("Окончание")},
        {QStringLiteral("recurrence_rule"), QStringLiteral("Повтор")},
        {QStringLiteral("project_id"), QStringLiteral("Проект")},
        {QStringLiteral("section_id"), QStringLiteral("Раздел")},
        {QStringLiteral("priority"), QStringLiteral("Приоритет")},
        {QStringLiteral("assignee_user_id"), QStringLiteral("Ответственный")},
        {QStringLiteral("location"), QStringLiteral("Место")},
        {QStringLiteral("fee_amount"), QStringLiteral("Гонорар")},
        {QStringLiteral("fee_currency"), QStringLiteral("Гонорар")},
    };
    // An unlisted field shows its raw key.
    return labels.value(field, field);
}

} // namespace korvane
