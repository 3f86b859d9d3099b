/*
 * Brings a comment's stored mentions in line with the users it now names: rows of users no longer
 * named are soft-deleted, and users without a row in use get one, restored or new.
 */
#include "features/tasks/application/stored_comment_mentions.h"

#include "database/daos/mention_dao.h"

#include <QSet>

namespace korvane {

MentionSyncResult StoredCommentMentions::applyToComment(const QString& commentId, const std::optional<QString>& projectId,
                                                        const CommentMentionMap& mentions, const QString& taskId)
{
    QSet<QString> wanted;
    for (const auto& mention : mentions)
        wanted.insert(mention.first);

    MentionSyncResult result;
    QSet<QString> alreadyLive;
    for (const TaskCommentMentionEntry& row : m_mentions.forComment(commentId)) {
        // With rows for A and B and mentions of B and C, A's row is removed, B's stays untouched
        // and C's is added.
        if (wanted.contains(row.mentionedUserId))
            alreadyLive.insert(row.mentionedUserId);
        else
            result.removedIds.append(row.id);
    }
    if (!result.removedIds.isEmpty())
        m_mentions.softDeleteMentions(result.removedIds);

    for (const auto& [userId, label] : mentions) {
        if (alreadyLive.contains(userId))
            continue;
        // Noted at once, so a user met twice is added once.
        alreadyLive.insert(userId);
        // An earlier row is reused and keeps its id.
        if (const auto old = m_mentions.findAnyForCommentAndUser(commentId, userId)) {
            m_mentions.restoreMention(old->id, label);
            result.addedIds.append(old->id);
        } else {
            result.addedIds.append(m_mentions.insertMention(commentId, taskId, projectId, userId, label));
        }
    }
    return result;
}

void StoredCommentMentions::removeForComment(const QString& commentId)
{
    m_mentions.softDeleteForComment(commentId);
}

} // namespace korvane
