/*
 * Puts the CommentMentions interface on top of a MentionDao, which does the reading and writing.
 */
#pragma once

#include "features/tasks/application/comment_mentions.h"

namespace korvane {

class MentionDao;

// Comment mentions kept in the mention table.
class StoredCommentMentions : public CommentMentions
{
public:
    explicit StoredCommentMentions(MentionDao& mentions)
        : m_mentions(mentions)
    {
    }

    MentionSyncResult applyToComment(const QString& commentId, const std::optional<QString>& projectId,
                                     const CommentMentionMap& mentions, const QString& taskId) override;
    void removeForComment(const QString& commentId) override;

private:
    // Held by reference and not owned: the DAO must outlive this object.
    MentionDao& m_mentions;
};

} // namespace korvane
