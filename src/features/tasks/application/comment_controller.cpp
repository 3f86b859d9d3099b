/*
 * Carries out the comment commands along with their mention rows and activity entries. Each
 * command first reads what it needs and settles the cases where it does nothing or throws, then
 * makes its writes inside one transaction. Adding, editing and removing end with an activity
 * entry, while restoring writes none.
 */
#include "features/tasks/application/comment_controller.h"

#include "database/daos/comment_dao.h"
#include "database/daos/mention_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/activity/application/activity_log_repository.h"
#include "features/activity/domain/activity_payloads.h"
#include "shared/util/user_facing_error.h"

namespace korvane {

namespace {

QStringList mentionedUserIds(const MentionRepository::Mentions& mentions)
{
    QStringList ids;
    for (const auto& mention : mentions)
        ids.append(mention.first);
    return ids;
}

std::optional<QString> titleOf(const std::optional<TaskEntry>& task)
{
    return task ? std::optional(task->title) : std::nullopt;
}

// Like titleOf, gives nothing for a missing task, so a comment whose task row is gone can still be
// edited or removed and logged.
std::optional<QString> projectOf(const std::optional<TaskEntry>& task)
{
    return task ? task->projectId : std::nullopt;
}

} // namespace

std::optional<QString> CommentController::addComment(const QString& body, const QString& taskId,
                                                     const MentionRepository::Mentions& mentions)
{
    // Only the test trims: a new comment is stored as typed, whereas editComment stores the
    // trimmed text.
    if (body.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<TaskEntry> task = m_db.taskDao().findById(taskId);
    // A comment on a task that is gone would never be shown anywhere.
    if (!task)
        throw UserFacingError(QStringLiteral("Задача не найдена. Возможно, она была удалена."));
    return m_db.transaction([&] {
        // The comment goes in first because its id is needed for the mention rows and is the
        // result of the transaction.
        const QString id = m_db.commentDao().addComment(body, task->projectId, taskId);
        if (!mentions.isEmpty())
            m_mentions.applyToComment(id, task->projectId, mentions, taskId);
        m_activity.log(commentAddedPayload(task->title, body, mentionedUserIds(mentions)), ActivityEntryType::CommentAdded,
                       taskId, task->projectId);
        return id;
    });
}

void CommentController::editComment(const QString& body, const QString& commentId, const MentionRepository::Mentions& mentions)
{
    const QString trimmed = body.trimmed();
    if (trimmed.isEmpty())
        return;
    const std::optional<TaskCommentEntry> comment = m_db.commentDao().findById(commentId);
    if (!comment)
        return;
    // Unlike an unknown id, which is ignored, a deleted comment is reported, so the user learns
    // why the edit was not kept.
    if (comment->deletedAt)
        throw UserFacingError(QStringLiteral("Комментарий был удалён"));
    const std::optional<TaskEntry> task = m_db.taskDao().findById(comment->taskId);
    // Both sides are trimmed, so changing "ok " to "ok" is no change and leaves the stored body
    // alone.
    const bool bodyChanged = comment->body.trimmed() != trimmed;
    // The comment's own project wins; the task's current project only fills in when the comment
    // has none.
    const std::optional<QString> projectId = comment->projectId ? comment->projectId : projectOf(task);
    m_db.transaction([&] {
        if (bodyChanged)
            m_db.commentDao().updateBody(commentId, trimmed);
        // Also with no mentions, so that names removed from the text lose their rows.
        const MentionSyncResult synced = m_mentions.applyToComment(commentId, projectId, mentions, comment->taskId);
        // Leaves only the lambda. An unchanged text with one mention added or removed still gets
        // past this and is logged.
        if (!bodyChanged && synced.isEmpty())
            return;
        // The comment was read before the update, so its body here is still the old text and the
        // entry receives both versions.
        m_activity.log(commentEditedPayload(titleOf(task), comment->body, trimmed, mentionedUserIds(mentions)),
                       ActivityEntryType::CommentEdited, comment->taskId, projectId);
    });
}

void CommentController::remove(const QString& commentId)
{
    const std::optional<TaskCommentEntry> comment = m_db.commentDao().findById(commentId);
    // Removing twice must not log the deletion twice.
    if (!comment || comment->deletedAt)
        return;
    const std::optional<TaskEntry> task = m_db.taskDao().findById(comment->taskId);
    const std::optional<QString> projectId = comment->projectId ? comment->projectId : projectOf(task);
    m_db.transaction([&] {
        m_db.commentDao().deleteComment(commentId);
        m_mentions.removeForComment(commentId);
        // Uses the copy read before the deletion for the body.
        m_activity.log(commentDeletedPayload(titleOf(task), comment->body), ActivityEntryType::CommentDeleted,
                       comment->taskId, projectId);
    });
}

void CommentController::restore(const QString& commentId, const QStringList& mentionedUserIds)
{
    const std::optional<TaskCommentEntry> comment = m_db.commentDao().findById(commentId);
    // Only a deleted comment can be restored, so a repeated undo changes nothing.
    if (!comment || !comment->deletedAt)
        return;
    m_db.transaction([&] {
        m_db.commentDao().restoreComment(commentId);
        // Only the listed users get their mentions back, which lets the caller leave out those an
        // earlier edit had removed. A user without a mention row is skipped.
        for (const QString& userId : mentionedUserIds) {
            if (const auto mention = m_db.mentionDao().findAnyForCommentAndUser(commentId, userId))
                m_db.mentionDao().restoreMention(mention->id);
        }
    });
}

} // namespace korvane
