/*
 * Stores mentions of users in comments, answers inbox and unread queries about them, and records
 * receipts by mention id in a separate table. Deleting a mention only stamps deleted_at, so the
 * ordinary reads filter on that column, and restoreMention() can bring the row back by clearing
 * it. The three read marks share stampRead() and differ only in their conditions. Each watch
 * method reruns the plain read of the same subject when its tables change.
 */
#include "database/daos/mention_dao.h"

#include "database/daos/dao_support.h"
#include "database/daos/sql_in_list.h"
#include "database/korvane_database.h"
#include "database/uuid.h"

namespace korvane {

QString MentionDao::insertMention(const QString& commentId, const QString& taskId, const std::optional<QString>& projectId,
                                  const QString& mentionedUserId, const std::optional<QString>& displayLabel)
{
    const QString id = newUuid();
    // Taken once so that created_at and updated_at start out equal.
    const QDateTime now = stampNow();
    TaskCommentMentionsCompanion row = TaskCommentMentionsCompanion::insert(id, commentId, taskId, mentionedUserId);
    row.projectId = projectId;
    row.mentionedByUserId = actingUserId();
    row.displayLabel = displayLabel;
    row.createdAt = now;
    row.updatedAt = now;
    m_db.insert(m_db.taskCommentMentions(), row);
    return id;
}

qint64 MentionDao::restoreMention(const QString& mentionId, const std::optional<QString>& displayLabel)
{
    TaskCommentMentionsCompanion changes;
    if (displayLabel)
        changes.displayLabel = *displayLabel;
    // An explicit null writes NULL to the column, whereas a field left unset would keep its old
    // value and the mention would stay read or deleted. created_at is not touched, so a restored
    // mention returns to its old place in the inbox rather than to the top.
    changes.readAt = Value<QDateTime>::null();
    changes.deletedAt = Value<QDateTime>::null();
    changes.updatedAt = stampNow();
    return m_db.update(m_db.taskCommentMentions(), changes, QStringLiteral("id = ?"), {mentionId});
}

void MentionDao::softDeleteMentions(const QStringList& mentionIds)
{
    if (mentionIds.isEmpty())
        return;
    const QDateTime now = stampNow();
    TaskCommentMentionsCompanion changes;
    changes.deletedAt = now;
    changes.updatedAt = now;
    // The ids are split into chunks because SQLite limits the number of bound parameters in a
    // statement. The transaction keeps the chunks together: if a later one fails, the earlier ones
    // are undone as well. All chunks carry the same timestamp.
    m_db.transaction([&] {
        for (const QStringList& chunk : inListChunks(mentionIds)) {
            m_db.update(m_db.taskCommentMentions(), changes, QStringLiteral("id IN (%1)").arg(inListPlaceholders(chunk.size())),
                        toSqlValues(chunk));
        }
    });
}

void MentionDao::softDeleteForComment(const QString& commentId)
{
    const QDateTime now = stampNow();
    TaskCommentMentionsCompanion changes;
    changes.deletedAt = now;
    changes.updatedAt = now;
    // Mentions that are already deleted are passed over, which preserves their original deletion
    // time.
    m_db.update(m_db.taskCommentMentions(), changes, QStringLiteral("comment_id = ? AND deleted_at IS NULL"), {commentId});
}

QList<TaskCommentMentionEntry> MentionDao::forComment(const QString& commentId)
{
    return m_db.select(m_db.taskCommentMentions(), QStringLiteral("WHERE comment_id = ? AND deleted_at IS NULL"), {commentId});
}

std::optional<TaskCommentMentionEntry> MentionDao::findAnyForCommentAndUser(const QString& commentId, const QString& userId)
{
    // Rows with equal creation times are told apart by updated_at and then by id, so the choice
    // among copies is stable.
    return m_db.selectOne(m_db.taskCommentMentions(),
                          QStringLiteral("WHERE comment_id = ? AND mentioned_user_id = ? "
                                         "ORDER BY created_at DESC, updated_at DESC, id DESC LIMIT 1"),
                          {commentId, userId});
}

QList<TaskCommentMentionEntry> MentionDao::forTask(const QString& taskId)
{
    return m_db.select(m_db.taskCommentMentions(), QStringLiteral("WHERE task_id = ? AND deleted_at IS NULL"), {taskId});
}

std::shared_ptr<LiveQuery<QList<TaskCommentMentionEntry>>> MentionDao::watchForTask(const QString& taskId)
{
    return m_db.watchNow<QList<TaskCommentMentionEntry>>({QStringLiteral("task_comment_mentions")},
                                                         [this, taskId] { return forTask(taskId); });
}

QList<MentionInboxRow> MentionDao::inbox(const QString& userId)
{
    const auto& mentions = m_db.taskCommentMentions();
    const auto& comments = m_db.taskComments();
    const auto& tasks = m_db.tasks();
    const auto& profiles = m_db.profiles();
    const auto& projects = m_db.projects();
    // Outer joins keep a mention in the inbox even when its comment, task, author profile or
    // project is not stored here.
    const QString sql = QStringLiteral(
        "SELECT %1, %2, %3, %4, %5 FROM \"task_comment_mentions\" "
        "LEFT OUTER JOIN \"task_comments\" ON \"task_comments\".\"id\" = \"task_comment_mentions\".\"comment_id\" "
        "LEFT OUTER JOIN \"tasks\" ON \"tasks\".\"id\" = \"task_comment_mentions\".\"task_id\" "
        "LEFT OUTER JOIN \"profiles\" ON \"profiles\".\"id\" = \"task_comment_mentions\".\"mentioned_by_user_id\" "
        "LEFT OUTER JOIN \"projects\" ON \"projects\".\"id\" = \"task_comment_mentions\".\"project_id\" "
        "WHERE \"task_comment_mentions\".\"mentioned_user_id\" = ? AND \"task_comment_mentions\".\"deleted_at\" IS NULL "
        "ORDER BY \"task_comment_mentions\".\"created_at\" DESC LIMIT ?")
        .arg(mentions.selectList(), comments.selectList(), tasks.selectList(), profiles.selectList(), projects.selectList());
    // Each table's columns begin where those of the table before it end, so these sums must follow
    // the order of the select lists above. With 10 mention, 8 comment and 20 task columns,
    // comments start at 10, tasks at 18 and profiles at 38.
    const int commentStart = int(mentions.columns().size());
    const int taskStart = commentStart + int(comments.columns().size());
    const int profileStart = taskStart + int(tasks.columns().size());
    const int projectStart = profileStart + int(profiles.columns().size());
    QList<MentionInboxRow> rows;
    m_db.customSelect(sql, {userId, kInboxLimit}, [&](const Statement& statement) {
        MentionInboxRow row;
        // The mention is the one part a line cannot do without, so a failure here drops the line.
        // The limit has already been applied by then: if 2 of the newest 100 are unreadable, 98
        // lines come back even when older mentions exist.
        try {
            row.mention = mentions.readRow(statement);
        } catch (const RowReadError& error) {
            qWarning() << "skipping an unreadable mention:" << error.what();
            return;
        }
        row.comment = readJoinedRow(comments, statement, commentStart);
        row.task = readJoinedRow(tasks, statement, taskStart);
        row.actor = readJoinedRow(profiles, statement, profileStart);
        row.project = readJoinedRow(projects, statement, projectStart);
        rows.append(row);
    });
    return rows;
}

std::shared_ptr<LiveQuery<QList<MentionInboxRow>>> MentionDao::watchInbox(const QString& userId)
{
    // All five joined tables are named because a renamed task or project changes an inbox line
    // without touching the mention.
    return m_db.watch<QList<MentionInboxRow>>({QStringLiteral("task_comment_mentions"), QStringLiteral("task_comments"),
                                               QStringLiteral("tasks"), QStringLiteral("profiles"), QStringLiteral("projects")},
                                              [this, userId] { return inbox(userId); });
}

qint64 MentionDao::unreadCount(const QString& userId)
{
    // Counted in SQL without the inbox limit, so 130 unread mentions give 130 although the inbox
    // lists at most 100.
    qint64 count = 0;
    m_db.customSelect(QStringLiteral("SELECT COUNT(\"id\") FROM \"task_comment_mentions\" "
                                     "WHERE \"mentioned_user_id\" = ? AND \"deleted_at\" IS NULL AND \"read_at\" IS NULL"),
                      {userId}, [&](const Statement& statement) { count = statement.isNull(0) ? 0 : statement.integer(0); });
    return count;
}

std::shared_ptr<LiveQuery<qint64>> MentionDao::watchUnreadCount(const QString& userId)
{
    return m_db.watch<qint64>({QStringLiteral("task_comment_mentions")}, [this, userId] { return unreadCount(userId); });
}

qint64 MentionDao::stampRead(const QString& where, const QList<SqlValue>& arguments)
{
    // The conditions passed in all require read_at to be NULL, so marking a mention twice keeps
    // the time of the first reading.
    TaskCommentMentionsCompanion changes;
    changes.readAt = stampNow();
    return m_db.update(m_db.taskCommentMentions(), changes, where, arguments);
}

qint64 MentionDao::markAllRead(const QString& userId)
{
    return stampRead(QStringLiteral("mentioned_user_id = ? AND read_at IS NULL AND deleted_at IS NULL"), {userId});
}

qint64 MentionDao::markReadForTask(const QString& taskId, const QString& userId)
{
    return stampRead(QStringLiteral("mentioned_user_id = ? AND task_id = ? AND read_at IS NULL AND deleted_at IS NULL"),
                     {userId, taskId});
}

qint64 MentionDao::markRead(const QString& mentionId)
{
    return stampRead(QStringLiteral("id = ? AND read_at IS NULL"), {mentionId});
}

QSet<QString> MentionDao::readReceipts()
{
    QSet<QString> ids;
    for (const MentionReceiptEntry& receipt : m_db.select(m_db.mentionReceipts()))
        ids.insert(receipt.mentionId);
    return ids;
}

bool MentionDao::hasAnyReceipt()
{
    // One row is enough to answer, so the table is not read in full as in readReceipts().
    return m_db.selectOne(m_db.mentionReceipts(), QStringLiteral("LIMIT 1")).has_value();
}

void MentionDao::recordReceipts(const QStringList& mentionIds)
{
    if (mentionIds.isEmpty())
        return;
    m_db.transaction([&] {
        // An id repeated within the list is ignored like one recorded earlier: a, b, a leaves two
        // receipts and does not fail the transaction.
        for (const QString& id : mentionIds)
            m_db.insert(m_db.mentionReceipts(), MentionReceiptsCompanion::insert(id), InsertMode::InsertOrIgnore);
    });
}

} // namespace korvane
