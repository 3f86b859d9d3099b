#pragma once

#include "features/tasks/application/comment_mentions.h"

#include <QString>

#include <optional>

namespace korvane {

class ActivityLogRepository;
class KorvaneDatabase;

// The only writer of comments: each command changes the comment, its mention rows
// and its activity entry in one transaction.
class CommentController
{
public:
    CommentController(KorvaneDatabase& database, CommentMentions& mentions, ActivityLogRepository& activity)
        : m_db(database)
        , m_mentions(mentions)
        , m_activity(activity)
    {
    }

    // None for a blank body. Throws UserFacingError when the task does not exist.
    std::optional<QString> addComment(const QString& body, const QString& taskId, const CommentMentionMap& mentions = {});
    // A blank body or an unknown id does nothing. Throws UserFacingError for a
    // comment that has been deleted.
    void editComment(const QString& body, const QString& commentId, const CommentMentionMap& mentions);
    // An unknown or already deleted comment does nothing.
    void remove(const QString& commentId);

private:
    KorvaneDatabase& m_db;
    CommentMentions& m_mentions;
    ActivityLogRepository& m_activity;
};

} // namespace korvane
