#pragma once

#include "database/daos/comment_with_author.h"
#include "database/live_query.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// The comments of tasks. Runs inside the caller's transaction when there is one.
class CommentDao
{
public:
    explicit CommentDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

    // Stores the trimmed body under the signed-in user; returns the new id. A body
    // that is empty after trimming fails the column rule.
    QString addComment(const QString& body, const std::optional<QString>& projectId, const QString& taskId);
    // Throws UserFacingError for a blank body, before any statement.
    void updateBody(const QString& commentId, const QString& body);
    // Soft delete; returns the rows changed.
    qint64 deleteComment(const QString& commentId);
    // Live again after a soft delete (undo).
    qint64 restoreComment(const QString& commentId);
    // Deleted comments included.
    std::optional<TaskCommentEntry> findById(const QString& commentId);
    // Live comments of the task, oldest first.
    QList<CommentWithAuthor> forTask(const QString& taskId);
    std::shared_ptr<LiveQuery<QList<CommentWithAuthor>>> watchForTask(const QString& taskId);

private:
    KorvaneDatabase& m_db;
};

} // namespace korvane
