#pragma once

#include "features/mentions/application/mention_repository.h"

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
    CommentController(KorvaneDatabase& database, MentionRepository& mentions, ActivityLogRepository& activity)
        : m_db(database)
        , m_mentions(mentions)
        , m_activity(activity)
    {
    }

    // None for a blank body. Throws UserFacingError when the task does not exist.
    std::optional<QString> addComment(const QString& body, const QString& taskId, const MentionRepository::Mentions& mentions = {});
    // A blank body or an unknown id does nothing. Throws UserFacingError for a
    // comment that has been deleted.
    void editComment(const QString& body, const QString& commentId, const MentionRepository::Mentions& mentions);
    // An unknown or already deleted comment does nothing.
    void remove(const QString& commentId);
    // Undoes remove(): the comment and the mentions of these users are live again.
    void restore(const QString& commentId, const QStringList& mentionedUserIds);

private:
    KorvaneDatabase& m_db;
    MentionRepository& m_mentions;
    ActivityLogRepository& m_activity;
};

} // namespace korvane
