#pragma once

#include "database/daos/mention_inbox_row.h"
#include "database/live_query.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// Mentions of users in comments, and this device's receipts of the mentions it has
// already announced.
class MentionDao
{
public:
    static constexpr int kInboxLimit = 100;

    explicit MentionDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

    // A live, unread mention made by the signed-in user; returns its id.
    QString insertMention(const QString& commentId, const QString& taskId, const std::optional<QString>& projectId,
                          const QString& mentionedUserId, const std::optional<QString>& displayLabel = {});
    // Live and unread again; the label is written only when given.
    qint64 restoreMention(const QString& mentionId, const std::optional<QString>& displayLabel = {});
    void softDeleteMentions(const QStringList& mentionIds);
    void softDeleteForComment(const QString& commentId);

    QList<TaskCommentMentionEntry> forComment(const QString& commentId);
    // Any row of the user for the comment, deleted ones included. Synced copies can
    // leave more than one; the newest is the answer.
    std::optional<TaskCommentMentionEntry> findAnyForCommentAndUser(const QString& commentId, const QString& userId);

    QList<TaskCommentMentionEntry> forTask(const QString& taskId);
    std::shared_ptr<LiveQuery<QList<TaskCommentMentionEntry>>> watchForTask(const QString& taskId);
    // The user's newest live mentions, at most kInboxLimit.
    QList<MentionInboxRow> inbox(const QString& userId);
    std::shared_ptr<LiveQuery<QList<MentionInboxRow>>> watchInbox(const QString& userId);
    qint64 unreadCount(const QString& userId);
    std::shared_ptr<LiveQuery<qint64>> watchUnreadCount(const QString& userId);

    // The read marks stamp read_at only, leaving updated_at alone.
    qint64 markAllRead(const QString& userId);
    qint64 markReadForTask(const QString& taskId, const QString& userId);
    qint64 markRead(const QString& mentionId);

    QSet<QString> readReceipts();
    bool hasAnyReceipt();
    // All or none; ids already recorded stay as they are.
    void recordReceipts(const QStringList& mentionIds);

private:
    qint64 stampRead(const QString& where, const QList<SqlValue>& arguments);

    KorvaneDatabase& m_db;
};

} // namespace korvane
