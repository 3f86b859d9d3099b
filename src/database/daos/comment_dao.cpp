/*
 * Stores the comments of tasks and reads them back joined with their authors' profiles. Writes go
 * to task_comments by id, and deletion sets deleted_at, which forTask filters on while findById
 * does not. watchForTask reruns forTask, so the live list and the one-off read follow the same
 * rules.
 */
#include "database/daos/comment_dao.h"

#include "database/daos/dao_support.h"
#include "database/korvane_database.h"
#include "database/uuid.h"
#include "shared/util/user_facing_error.h"

namespace korvane {

QString CommentDao::addComment(const QString& body, const std::optional<QString>& projectId, const QString& taskId)
{
    const QString id = newUuid();
    TaskCommentsCompanion row = TaskCommentsCompanion::insert(id, taskId, body.trimmed());
    row.projectId = projectId;
    row.userId = actingUserId();
    m_db.insert(m_db.taskComments(), row);
    return id;
}

void CommentDao::updateBody(const QString& commentId, const QString& body)
{
    const QString trimmed = body.trimmed();
    // Tested after trimming, so a body of spaces alone is refused as well.
    if (trimmed.isEmpty())
        throw UserFacingError(QStringLiteral("Комментарий не может быть пустым"));
    TaskCommentsCompanion changes;
    changes.body = trimmed;
    changes.updatedAt = stampNow();
    m_db.update(m_db.taskComments(), changes, QStringLiteral("id = ?"), {commentId});
}

qint64 CommentDao::deleteComment(const QString& commentId)
{
    // One reading serves both columns, so the deletion and update times are equal.
    const QDateTime now = stampNow();
    TaskCommentsCompanion changes;
    changes.deletedAt = now;
    changes.updatedAt = now;
    return m_db.update(m_db.taskComments(), changes, QStringLiteral("id = ?"), {commentId});
}

qint64 CommentDao::restoreComment(const QString& commentId)
{
    TaskCommentsCompanion changes;
    // An explicit NULL clears the deletion time; an unset column would leave the comment deleted.
    changes.deletedAt = std::nullopt;
    changes.updatedAt = stampNow();
    return m_db.update(m_db.taskComments(), changes, QStringLiteral("id = ?"), {commentId});
}

std::optional<TaskCommentEntry> CommentDao::findById(const QString& commentId)
{
    return m_db.selectOne(m_db.taskComments(), QStringLiteral("WHERE id = ?"), {commentId});
}

QList<CommentWithAuthor> CommentDao::forTask(const QString& taskId)
{
    const auto& comments = m_db.taskComments();
    const auto& profiles = m_db.profiles();
    // The outer join keeps comments whose author has no profile row here; an inner join would drop
    // them from the list.
    const QString sql = QStringLiteral(
        "SELECT %1, %2 FROM \"task_comments\" "
        "LEFT OUTER JOIN \"profiles\" ON \"profiles\".\"id\" = \"task_comments\".\"user_id\" "
        "WHERE \"task_comments\".\"task_id\" = ? AND \"task_comments\".\"deleted_at\" IS NULL "
        "ORDER BY \"task_comments\".\"created_at\" ASC")
        .arg(comments.selectList(), profiles.selectList());
    // Profile columns follow the comment columns, so they start at the number of comment columns.
    const int profileStart = int(comments.columns().size());
    QList<CommentWithAuthor> rows;
    m_db.customSelect(sql, {taskId}, [&](const Statement& statement) {
        CommentWithAuthor row;
        // Only the comment is guarded here. An unreadable comment ends the callback for its row
        // and the read goes on, while an unreadable profile is handled by readJoinedRow and merely
        // leaves the author empty.
        try {
            row.comment = comments.readRow(statement);
        } catch (const RowReadError& error) {
            qWarning() << "skipping an unreadable comment:" << error.what();
            return;
        }
        row.author = readJoinedRow(profiles, statement, profileStart);
        rows.append(row);
    });
    return rows;
}

std::shared_ptr<LiveQuery<QList<CommentWithAuthor>>> CommentDao::watchForTask(const QString& taskId)
{
    // Profiles are included so that a changed author name or a newly arrived profile refreshes the
    // list.
    return m_db.watchNow<QList<CommentWithAuthor>>({QStringLiteral("task_comments"), QStringLiteral("profiles")},
                                                   [this, taskId] { return forTask(taskId); });
}

} // namespace korvane
