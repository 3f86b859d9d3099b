/*
 * Translates a project's view preferences between stored text and values: keys made of a prefix
 * and the project id, id sets as JSON arrays, and a flag. The text overload of the id set parser
 * only unwraps the document and leaves the filtering to the JSON value overload, which the
 * show-completed set, nested in a larger map, uses directly.
 */
#include "features/projects/domain/project_view_prefs_codec.h"

#include "features/settings/domain/view_prefs.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace korvane {

QString hiddenSectionsKey(const QString& projectId)
{
    return QStringLiteral("hidden_sections:") + projectId;
}

QString collapsedSectionsKey(const QString& projectId)
{
    return QStringLiteral("collapsed_sections:") + projectId;
}

QString dashboardHiddenKey(const QString& projectId)
{
    return QStringLiteral("project_dashboard_hidden:") + projectId;
}

QStringList parseIdSet(const QJsonValue& value)
{
    QStringList ids;
    if (!value.isArray())
        return ids;
    for (const QJsonValue& element : value.toArray()) {
        // The array ["a", 1, "a", "b"] reads as a, b.
        if (element.isString() && !ids.contains(element.toString()))
            ids.append(element.toString());
    }
    return ids;
}

QStringList parseIdSet(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    // A JSON object parses without error, so the array test is needed as well.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    return parseIdSet(QJsonValue(document.array()));
}

QString encodeIdSet(const QStringList& ids)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
}

QStringList withMembership(QStringList ids, const QString& id, bool member)
{
    if (member && !ids.contains(id))
        ids.append(id);
    // removeAll also clears repeats, should the given list hold the id more than once.
    if (!member)
        ids.removeAll(id);
    return ids;
}

bool parseDashboardHidden(const std::optional<QString>& text)
{
    // An empty optional equals no string, so a missing value reads as not hidden.
    return text == QStringLiteral("1");
}

QStringList parseShowCompleted(const std::optional<QString>& viewPrefs)
{
    return parseIdSet(decodeJsonMap(viewPrefs).value(kShowCompletedViewPrefKey));
}

} // namespace korvane
