#include "features/mentions/application/mention_repository.h"

#include "database/daos/mention_dao.h"
#include "database/korvane_database.h"

#include <QSet>

namespace korvane {

MentionSyncResult MentionRepository::applyToComment(const QString& commentId, const std::optional<QString>& projectId,
                                                    const Mentions& mentions, const QString& taskId)
{
    MentionDao& dao = m_db.mentionDao();
    return m_db.transaction([&] {
        MentionSyncResult result;
        QSet<QString> wanted;
        for (const auto& mention : mentions)
            wanted.insert(mention.first);

        QSet<QString> live;
        for (const TaskCommentMentionEntry& row : dao.forComment(commentId)) {
            if (wanted.contains(row.mentionedUserId))
                live.insert(row.mentionedUserId);
            else
                result.removedIds.append(row.id);
        }
        dao.softDeleteMentions(result.removedIds);

        for (const auto& [userId, label] : mentions) {
            if (live.contains(userId))
                continue;
            live.insert(userId);
            if (const auto earlier = dao.findAnyForCommentAndUser(commentId, userId)) {
                dao.restoreMention(earlier->id, label);
                result.addedIds.append(earlier->id);
            } else {
                result.addedIds.append(dao.insertMention(commentId, taskId, projectId, userId, label));
            }
        }
        return result;
    });
}

void MentionRepository::removeForComment(const QString& commentId)
{
    m_db.mentionDao().softDeleteForComment(commentId);
}

} // namespace korvane
