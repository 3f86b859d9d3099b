#pragma once

#include "features/mentions/application/mention_sync_result.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace korvane {

class KorvaneDatabase;

// The people mentioned in a comment, kept in step with the comment's text.
class MentionRepository
{
public:
    // Mentioned user id → the label shown for them, in the order typed.
    using Mentions = QList<std::pair<QString, QString>>;

    explicit MentionRepository(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    // Removes the mentions of users no longer named and adds (or restores, with the
    // new label) those newly named; inside the caller's transaction when there is one.
    MentionSyncResult applyToComment(const QString& commentId, const std::optional<QString>& projectId,
                                     const Mentions& mentions, const QString& taskId);
    void removeForComment(const QString& commentId);

private:
    KorvaneDatabase& m_db;
};

} // namespace korvane
