#pragma once

#include "database/daos/mention_inbox_row.h"
#include "database/live_query.h"
#include "shared/providers/provider_scope.h"

#include <QList>

#include <memory>

namespace korvane {

class MentionController;

// The signed-in user's unread mentions (0 while signed out); follows account switches.
extern const Provider<std::shared_ptr<LiveQuery<qint64>>> unreadMentionCountProvider;
// The signed-in user's newest mentions, read and unread (empty while signed out).
extern const Provider<std::shared_ptr<LiveQuery<QList<MentionInboxRow>>>> incomingMentionsProvider;
extern const Provider<std::shared_ptr<MentionController>> mentionControllerProvider;

// The live mention rows of one task, for its comment list's highlights.
std::shared_ptr<LiveQuery<QList<TaskCommentMentionEntry>>> watchTaskMentions(ProviderScope& scope,
                                                                             const QString& taskId);

} // namespace korvane
