#include "features/mentions/application/mention_providers.h"

#include "database/daos/mention_dao.h"
#include "database/korvane_database.h"
#include "features/mentions/application/mention_controller.h"
#include "shared/backend/current_user.h"
#include "database/database_providers.h"

namespace korvane {

namespace {

const QString kMentionTable = QStringLiteral("task_comment_mentions");

template<typename T>
std::shared_ptr<LiveQuery<T>> followSignedInUser(std::shared_ptr<LiveQuery<T>> query)
{
    QObject::connect(&signedInUserChanges(), &SignedInUserChanges::changed, query.get(), &LiveQueryBase::invalidate);
    return query;
}

} // namespace

const Provider<std::shared_ptr<LiveQuery<qint64>>> unreadMentionCountProvider{
    "unreadMentionCountProvider", [](ProviderScope& scope) {
        KorvaneDatabase* db = scope.read(databaseProvider);
        return followSignedInUser(db->watch<qint64>({kMentionTable}, [db]() -> qint64 {
            const auto userId = currentUserId();
            return userId ? db->mentionDao().unreadCount(*userId) : 0;
        }));
    }};

const Provider<std::shared_ptr<LiveQuery<QList<MentionInboxRow>>>> incomingMentionsProvider{
    "incomingMentionsProvider", [](ProviderScope& scope) {
        KorvaneDatabase* db = scope.read(databaseProvider);
        const QSet<QString> tables{kMentionTable, QStringLiteral("task_comments"), QStringLiteral("tasks"),
                                   QStringLiteral("profiles"), QStringLiteral("projects")};
        return followSignedInUser(db->watch<QList<MentionInboxRow>>(tables, [db]() -> QList<MentionInboxRow> {
            const auto userId = currentUserId();
            return userId ? db->mentionDao().inbox(*userId) : QList<MentionInboxRow>{};
        }));
    }};

const Provider<std::shared_ptr<MentionController>> mentionControllerProvider{
    "mentionControllerProvider", [](ProviderScope& scope) {
        return std::make_shared<MentionController>(scope.read(databaseProvider)->mentionDao(),
                                                   [] { return currentUserId(); });
    }};

std::shared_ptr<LiveQuery<QList<TaskCommentMentionEntry>>> watchTaskMentions(ProviderScope& scope,
                                                                             const QString& taskId)
{
    return scope.read(databaseProvider)->mentionDao().watchForTask(taskId);
}

} // namespace korvane
