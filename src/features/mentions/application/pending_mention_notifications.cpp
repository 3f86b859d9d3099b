#include "features/mentions/application/pending_mention_notifications.h"

#include "database/daos/mention_dao.h"
#include "database/korvane_database.h"
#include "features/activity/application/activity_log_repository.h"
#include "shared/backend/current_user.h"
#include "database/database_providers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace korvane {

namespace {

QJsonObject decodePayload(const QString& payload)
{
    const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

QList<PendingMentionNotification> legacyPending(KorvaneDatabase& database, const QString& userId,
                                                const QSet<QString>& modernTaskIds)
{
    QList<ActivityLogEntry> entries;
    try {
        entries = ActivityLogRepository(database).recent();
    } catch (const std::exception&) {
        return {};
    }
    QList<PendingMentionNotification> items;
    for (const ActivityLogEntry& entry : entries) {
        if (entry.type != QLatin1String("comment_added") || entry.userId == userId)
            continue;
        const QJsonObject payload = decodePayload(entry.payload);
        const QJsonValue mentions = payload.value(QStringLiteral("mentions"));
        if (!mentions.isArray() || !mentions.toArray().contains(QJsonValue(userId)))
            continue;
        const QString taskId = entry.taskId.value_or(QString());
        if (modernTaskIds.contains(taskId))
            continue;
        items.append({QStringLiteral("legacy:") + entry.id, taskId,
                      payload.value(QStringLiteral("title")).toString().trimmed(),
                      payload.value(QStringLiteral("preview")).toString().trimmed(), entry.createdAt});
    }
    return items;
}

} // namespace

QString mentionPreview(const QString& body)
{
    const QString trimmed = body.trimmed();
    if (trimmed.size() <= kMentionPreviewLength)
        return trimmed;
    return trimmed.left(kMentionPreviewLength - 3) + QStringLiteral("…");
}

QList<PendingMentionNotification> pendingMentionNotifications(KorvaneDatabase& database, const QString& userId)
{
    QList<PendingMentionNotification> items;
    QSet<QString> taskIds;
    for (const MentionInboxRow& row : database.mentionDao().inbox(userId)) {
        if (row.mention.mentionedByUserId == userId)
            continue;
        items.append({row.mention.id, row.mention.taskId, row.task ? row.task->title : QString(),
                      row.comment ? mentionPreview(row.comment->body) : QString(), row.mention.createdAt});
        taskIds.insert(row.mention.taskId);
    }
    items.append(legacyPending(database, userId, taskIds));
    return items;
}

const Provider<std::shared_ptr<LiveQuery<QList<PendingMentionNotification>>>> pendingMentionNotificationsProvider{
    "pendingMentionNotificationsProvider", [](ProviderScope& scope) {
        KorvaneDatabase* db = scope.read(databaseProvider);
        const QSet<QString> tables{QStringLiteral("task_comment_mentions"), QStringLiteral("task_comments"),
                                   QStringLiteral("tasks"), QStringLiteral("activity_log")};
        auto query = db->watch<QList<PendingMentionNotification>>(tables, [db]() -> QList<PendingMentionNotification> {
            const auto userId = currentUserId();
            return userId ? pendingMentionNotifications(*db, *userId) : QList<PendingMentionNotification>{};
        });
        QObject::connect(&signedInUserChanges(), &SignedInUserChanges::changed, query.get(), &LiveQueryBase::invalidate);
        return query;
    }};

} // namespace korvane
