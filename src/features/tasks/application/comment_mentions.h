#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace korvane {

// The mention rows a comment command added or restored, and those it removed.
struct MentionSyncResult
{
    QStringList addedIds;
    QStringList removedIds;
    bool isEmpty() const { return addedIds.isEmpty() && removedIds.isEmpty(); }
};

// Mentioned users in the order they appear: user id and the label shown for them.
using CommentMentionMap = QList<std::pair<QString, QString>>;

// Keeps a comment's mention rows in step with the users its text mentions. Runs
// inside the caller's transaction.
class CommentMentions
{
public:
    virtual ~CommentMentions() = default;

    virtual MentionSyncResult applyToComment(const QString& commentId, const std::optional<QString>& projectId,
                                             const CommentMentionMap& mentions, const QString& taskId) = 0;
    virtual void removeForComment(const QString& commentId) = 0;
};

} // namespace korvane
