/*
 * Turns widget actions into typed values from two sources. A link goes through tryParse, which
 * checks the URI, the task id and then the action, and gives up at the first that does not fit.
 * The host's queue text goes through parsePendingWidgetActions, which skips unfit entries and
 * keeps the others in their order. Neither path keeps state between calls.
 */
#include "features/widgets_bridge/domain/widget_action_request.h"

#include "features/navigation/domain/deep_link_paths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace korvane {

namespace {

// A missing key and a blank value both come back empty, so callers need just one isEmpty() test.
QString queryValue(const QUrlQuery& query, const QString& name)
{
    return query.queryItemValue(name, QUrl::FullyDecoded).trimmed();
}

// Numbers are printed with up to 17 significant digits, so a numeric id of 42 becomes "42". Null,
// arrays, objects and missing keys give none.
std::optional<QString> textOf(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

} // namespace

QString widgetActionKey(WidgetActionType type)
{
    return type == WidgetActionType::Complete ? QStringLiteral("complete") : QStringLiteral("tomorrow");
}

std::optional<WidgetActionRequest> WidgetActionRequest::tryParse(const QUrl& link)
{
    if (!isWidgetActionUri(link))
        return std::nullopt;
    const QUrlQuery query(link);
    const QString taskId = queryValue(query, QStringLiteral("taskId"));
    if (taskId.isEmpty())
        return std::nullopt;
    const QString action = queryValue(query, QStringLiteral("action"));
    WidgetActionType type;
    if (action == QStringLiteral("complete"))
        type = WidgetActionType::Complete;
    else if (action == QStringLiteral("tomorrow"))
        type = WidgetActionType::PostponeTomorrow;
    else
        return std::nullopt;
    QString token = queryValue(query, QStringLiteral("token"));
    if (token.isEmpty()) {
        // The fallback says "postponeTomorrow", not the link's own word "tomorrow": postponing
        // task 42 gives "postponeTomorrow:42". Repeating the same link without a token therefore
        // gives an equal token.
        token = (type == WidgetActionType::Complete ? QStringLiteral("complete") : QStringLiteral("postponeTomorrow"))
            + QLatin1Char(':') + taskId;
    }
    return WidgetActionRequest{type, taskId, token};
}

QList<PendingWidgetAction> parsePendingWidgetActions(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    // Text that is not valid JSON parses to a null document, which is no array, and so ends here
    // too.
    if (!document.isArray())
        return {};
    QList<PendingWidgetAction> actions;
    for (const QJsonValue& element : document.array()) {
        if (!element.isObject())
            continue;
        const QJsonObject entry = element.toObject();
        const std::optional<QString> action = textOf(entry.value(QStringLiteral("action")));
        const std::optional<QString> taskId = textOf(entry.value(QStringLiteral("taskId")));
        // The action is not compared with the known names: an unknown or empty one still reaches
        // the caller.
        if (!action || !taskId || taskId->isEmpty())
            continue;
        actions.append({*action, *taskId});
    }
    return actions;
}

} // namespace korvane
